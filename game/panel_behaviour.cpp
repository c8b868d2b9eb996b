/*
 * Animates a panel's opening towards values captured once. onCreate records each element's scale
 * and opacity; each onEnable then puts the elements into their closed look and starts tweens back
 * to those records. Images and labels share one index, images first, so the capture loops, the
 * element lookups and the tween callbacks must all keep that order.
 */
#include "game/panel_behaviour.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

SCENTSTACK_REGISTER(PanelBehaviour, platform::core::Behaviour, "PanelBehaviour")

void PanelBehaviour::describe(platform::core::TypeBuilder<PanelBehaviour>& t) {
    SCENTSTACK_FIELDS(t, images, texts, panel, openTime, initialScaleAmount, NextBtn);
    t.op("OpenPanel", &PanelBehaviour::OpenPanel)
        .op("ScaleAndAlphaChange", &PanelBehaviour::ScaleAndAlphaChange)
        .op("OpenSwoops", &PanelBehaviour::OpenSwoops);
}

// Must run before the first OpenPanel, which sets the opacities to 0; captured later, the elements
// would open to full transparency.
void PanelBehaviour::onCreate() { SaveInitialStatus(); }

void PanelBehaviour::onEnable() { OpenPanel(); }

void PanelBehaviour::SaveInitialStatus() {
    const size_t count = images.size() + texts.size();
    initialScales.assign(count, glm::vec3(1.0f));
    initialAlphas.assign(count, 1.0f);
    size_t i = 0;
    for (const auto& image : images) {
        initialScales[i] = image->transform().localScale();
        initialAlphas[i] = image->color.a;
        ++i;
    }
    for (const auto& text : texts) {
        initialScales[i] = text->transform().localScale();
        initialAlphas[i] = text->color.a;
        ++i;
    }
    panelAlpha = panel->color.a;
}

// With 3 captured elements and lists grown to 5 the result is 3; with the lists cut to 2 it is 2,
// so neither side is read past its end.
size_t PanelBehaviour::elementCount() const {
    // Lists edited after creation have no captured values beyond those found then.
    return std::min(initialScales.size(), images.size() + texts.size());
}

platform::core::SceneObject& PanelBehaviour::elementObject(size_t index) const {
    if (index < images.size()) return images[index]->object();
    // With 2 images, index 3 is the label at 3 - 2 = 1.
    return texts[index - images.size()]->object();
}

void PanelBehaviour::setElementAlpha(size_t index, float alpha) const {
    if (index < images.size()) images[index]->color.a = alpha;
    else texts[index - images.size()]->color.a = alpha;
}

void PanelBehaviour::OpenPanel() {
    NextBtn->setActive(false);
    panel->raycastTarget = false;
    // The closed look has to come first, because the scale tweens start from the current scale.
    ScaleAndAlphaChange();
    OpenSwoops();
}

void PanelBehaviour::ScaleAndAlphaChange() {
    panel->color.a = 0.0f;
    for (size_t i = 0; i < elementCount(); ++i) {
        // Starts from the captured scale, not the current one, so reopening does not shrink an
        // element further: 2.0 with a factor of 0.5 begins at 1.0 each time.
        elementObject(i).transform().setLocalScale(initialScales[i] * initialScaleAmount);
        setElementAlpha(i, 0.0f);
    }
}

void PanelBehaviour::OpenSwoops() {
    auto& tweens = engine().service<platform::tween::TweenSystem>();
    for (size_t i = 0; i < elementCount(); ++i) {
        platform::core::SceneObject& element = elementObject(i);
        tweens.scale(element, initialScales[i], openTime).owner(*this);
        // The callback looks the element up by index on each step, so the lists must not be
        // shortened while it runs.
        tweens.value(element, 0.0f, initialAlphas[i], openTime).owner(*this).onUpdate([this, i](float alpha) {
            setElementAlpha(i, alpha);
        });
    }
    // Not cancelled by a new opening: if the panel is switched off and on while it opens, the
    // first background tween still completes and releases the button.
    tweens.value(panel->object(), 0.0f, panelAlpha, openTime)
        .owner(*this)
        .onUpdate([this](float alpha) { panel->color.a = alpha; })
        .onComplete([this] {
            panel->raycastTarget = true;
            NextBtn->setActive(true);
        });
}
