/*
 * Collects the level hints when the scene starts, then shows at most one at a time while the
 * running player is near it. onUpdate picks an unseen hint, begin marks it as seen and fades it
 * in, and the hint stays current until the player leaves its range or the run stops; it then fades
 * out and makes way for another. m_hints and m_shown run in parallel by index.
 */
#include "game/hint_banner_script.h"

#include "game/game_manager.h"
#include "game/level_hint.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/storage/settings_service.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

SCENTSTACK_REGISTER(HintBannerScript, platform::core::Behaviour, "HintBannerScript")

void HintBannerScript::describe(platform::core::TypeBuilder<HintBannerScript>& t) {
    SCENTSTACK_FIELDS(t, gameMng, label, panel, ahead, behind, fadeSeconds, panelAlpha);
}

void HintBannerScript::onStart() {
    // Every level's hints, switched on or not, once: only those of the level in play show.
    for (platform::core::Component* c : scene().components())
        if (auto* hint = dynamic_cast<LevelHint*>(c); hint && !c->destroyRequested()) m_hints.emplace_back(hint);
    m_shown.assign(m_hints.size(), false);
    // Hides the banner whatever opacity the scene gave the label and panel.
    apply(0.0f);
}

bool HintBannerScript::seen(size_t index) const {
    // This answers for hints without a key or a settings service, which are remembered within the
    // scene only.
    if (m_shown[index]) return true;
    const LevelHint* hint = m_hints[index].get();
    if (!hint || hint->key.empty()) return false;
    auto* stored = engine().findService<platform::storage::SettingsService>();
    return stored && stored->settings().getInt(hint->key, 0) != 0;
}

void HintBannerScript::begin(size_t index) {
    LevelHint& hint = *m_hints[index];
    m_shown[index] = true;
    m_current = platform::core::Ref<LevelHint>(&hint);
    if (auto* l = label.get()) l->text = hint.text;
    if (auto* stored = engine().findService<platform::storage::SettingsService>(); stored && !hint.key.empty()) {
        // Saved at once, so a run cut short still remembers it.
        stored->settings().setInt(hint.key, 1);
        stored->settings().save();
    }
    fadeTo(1.0f);
}

void HintBannerScript::fadeTo(float to) {
    m_fadingIn = to > 0.0f;
    auto& tweens = engine().service<platform::tween::TweenSystem>();
    // The running fade is dropped first and the new one starts from the present alpha, so a fade
    // turned round halfway does not jump.
    tweens.cancel(object());
    tweens.value(object(), m_alpha, to, fadeSeconds).owner(*this).onUpdate([this](float a) { apply(a); });
}

void HintBannerScript::apply(float alpha) {
    m_alpha = alpha;
    if (auto* l = label.get()) l->color.a = alpha;
    // At half fade with the default panelAlpha, the panel stands at 0.5 * 0.75 = 0.375.
    if (auto* p = panel.get()) p->color.a = alpha * panelAlpha;
}

void HintBannerScript::onUpdate() {
    const GameManager* gm = gameMng.get();
    const platform::core::SceneObject* player = gm ? gm->Player.get() : nullptr;
    const bool running = gm && gm->game_Started && !gm->game_Finished;
    const float z = player ? player->transform().position().z : 0.0f;
    // With the defaults, a hint at z 100 is near from z 70 to z 108.
    auto near = [&](const LevelHint& hint) {
        const float hz = hint.object().transform().position().z;
        return z >= hz - ahead && z <= hz + behind;
    };
    if (const LevelHint* hint = m_current.get()) {
        // Fades out once the player has passed it (or the run has ended), then makes way.
        const bool keep = running && hint->object().activeInHierarchy() && near(*hint);
        // fadeTo clears m_fadingIn, so the fade-out starts once instead of anew each frame.
        if (!keep && m_fadingIn) fadeTo(0.0f);
        if (!keep && m_alpha <= 0.0f) m_current = {};
        return;
    }
    if (m_current.rawTarget()) m_current = {}; // a hint destroyed while it showed
    if (!running) return;
    for (size_t i = 0; i < m_hints.size(); ++i) {
        const LevelHint* hint = m_hints[i].get();
        if (!hint || hint->text.empty() || !hint->object().activeInHierarchy() || !near(*hint) || seen(i)) continue;
        begin(i);
        return;
    }
}
