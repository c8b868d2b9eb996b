/*
 * Turns changes in the player's running totals into floating texts and a pulsing counter. Each
 * update compares picked_total and lost_total with the values seen last frame, launches texts for
 * the differences, then advances the texts in flight and the counter. Nothing is subscribed to, so
 * the player needs no knowledge of this display. The state of a text in m_pops pairs by index with
 * its label in pops, and onStart must size the one to the other before a launch can find a slot.
 */
#include "game/stack_feedback_script.h"

#include <algorithm>
#include <string>

#include "game/player_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

SCENTSTACK_REGISTER(StackFeedbackScript, platform::core::Behaviour, "StackFeedbackScript")

void StackFeedbackScript::describe(platform::core::TypeBuilder<StackFeedbackScript>& t) {
    SCENTSTACK_FIELDS(t, player, countLabel, countBadge, pops, gainColor, lossColor, popSeconds, popRise, popLift,
                      bumpSeconds, bumpScale);
}

namespace {

// Writes `sign` and `amount` into `text` without growing it past the small-string buffer.
void writeAmount(std::string& text, char sign, int amount) {
    text.clear();
    text.push_back(sign);
    text += std::to_string(amount);
}

} // namespace

void StackFeedbackScript::onStart() {
    // Sized once here; until then m_pops is empty, so launch, animate and onDisable have nothing
    // to walk through.
    m_pops.assign(pops.size(), Pop{});
    for (const auto& label : pops)
        if (auto* l = label.get()) l->color.a = 0.0f;
    // The badge's scale at rest, read before a bump can alter it. Bumps multiply this stored value
    // rather than the current scale, so repeated or interrupted ones do not accumulate.
    if (auto* badge = countBadge.get()) m_badgeScale = badge->transform().localScale();
    // Starting from the player's present totals keeps earlier pick-ups and losses from being
    // announced on the first update.
    if (auto* p = player.get()) {
        m_seenPicked = p->picked_total;
        m_seenLost = p->lost_total;
    }
}

void StackFeedbackScript::onDisable() {
    for (size_t i = 0; i < m_pops.size(); ++i) {
        m_pops[i].live = false;
        if (auto* label = pops[i].get()) label->color.a = 0.0f;
    }
}

int StackFeedbackScript::carried() const {
    const PlayerScript* p = player.get();
    if (!p) return 0;
    return static_cast<int>(std::count_if(p->stack_list.begin(), p->stack_list.end(), [](const auto& e) { return !e.empty(); }));
}

int StackFeedbackScript::popsInFlight() const {
    return static_cast<int>(std::count_if(m_pops.begin(), m_pops.end(), [](const Pop& p) { return p.live; }));
}

void StackFeedbackScript::onUpdate() {
    const float dt = time().frameTime();
    if (PlayerScript* p = player.get()) {
        const auto& list = p->stack_list;
        // The newest bottles are the last entries: each new pick-up rises from its own bottle.
        const int picked = p->picked_total - m_seenPicked;
        for (int k = 0; k < picked; ++k) {
            // With five entries and two new pick-ups, k = 0 gives entry 4 and k = 1 entry 3. An
            // index below zero or an emptied entry falls back to the player's position.
            const int index = static_cast<int>(list.size()) - 1 - k;
            const platform::core::SceneObject* bottle = index >= 0 ? list[static_cast<size_t>(index)].get() : nullptr;
            launch(bottle ? bottle->transform().position() : p->transform().position(), 1, gainColor);
        }
        const int lost = p->lost_total - m_seenLost;
        // Losses of one frame share a single text, so three bottles gone show as "-3" over the
        // bottle now frontmost, or over the player once the stack is empty.
        if (lost > 0) {
            const platform::core::SceneObject* front = list.empty() ? nullptr : list.back().get();
            launch(front ? front->transform().position() : p->transform().position(), -lost, lossColor);
        }
        // The totals are taken as seen even when launch returned early, so a text that could not
        // be shown is not retried later.
        m_seenPicked = p->picked_total;
        m_seenLost = p->lost_total;
    }
    animate(dt);
    updateCounter(dt);
}

void StackFeedbackScript::launch(const glm::vec3& at, int amount, const platform::core::Color& color) {
    if (m_pops.empty()) return;
    platform::scene::Camera* camera = platform::scene::Camera::main(scene());
    if (!camera) return;
    const glm::ivec2 screen = engine().service<platform::ui::UiSystem>().screenSize();
    const glm::vec3 shown = camera->worldToScreen(at + glm::vec3(0.0f, popLift, 0.0f), screen);
    if (shown.z <= 0.0f) return; // behind the camera
    // A free label, or else the one that has flown longest.
    size_t slot = 0;
    for (size_t i = 0; i < m_pops.size(); ++i) {
        if (!m_pops[i].live) {
            slot = i;
            break;
        }
        if (m_pops[i].age > m_pops[slot].age) slot = i;
    }
    platform::ui::TextLabel* label = pops[slot].get();
    if (!label) return;
    // worldToScreen works in pixels while anchoredPosition takes reference units, hence the
    // division by the canvas scale.
    m_pops[slot] = Pop{0.0f, true, glm::vec2(shown) / platform::ui::Canvas::scaleFor(screen)};
    writeAmount(label->text, amount > 0 ? '+' : '-', amount > 0 ? amount : -amount);
    label->color = color;
    // A zero step places the label at its starting point at once, without ageing this or other
    // texts.
    animate(0.0f);
}

void StackFeedbackScript::animate(float dt) {
    for (size_t i = 0; i < m_pops.size(); ++i) {
        Pop& pop = m_pops[i];
        platform::ui::TextLabel* label = pops[i].get();
        if (!pop.live || !label) continue;
        pop.age += dt;
        // A duration of zero or less counts as finished, which avoids dividing by it.
        const float t = popSeconds > 0.0f ? std::min(pop.age / popSeconds, 1.0f) : 1.0f;
        if (t >= 1.0f) {
            pop.live = false;
            label->color.a = 0.0f;
            continue;
        }
        // Rises fast and slows; stays opaque for its first half, then fades.
        const float rise = 1.0f - (1.0f - t) * (1.0f - t);
        if (auto* rect = label->object().get<platform::ui::UiRect>())
            rect->anchoredPosition = pop.from + glm::vec2(0.0f, popRise * rise);
        // At t = 0.75 the alpha is 0.5, while the rise has already covered about 94% of popRise.
        label->color.a = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
    }
}

void StackFeedbackScript::updateCounter(float dt) {
    const int now = carried();
    if (now != m_shown) {
        // m_shown starts at -1, so the first count is written without a bump. Later growth
        // restarts the bump from zero even midway; a shrinking count only changes the text.
        if (now > m_shown && m_shown >= 0) m_bump = 0.0f;
        m_shown = now;
        if (auto* label = countLabel.get()) label->text = std::to_string(now);
    }
    platform::core::SceneObject* badge = countBadge.get();
    // A negative m_bump means no bump is running.
    if (!badge || m_bump < 0.0f) return;
    m_bump += dt;
    const float t = bumpSeconds > 0.0f ? m_bump / bumpSeconds : 1.0f;
    if (t >= 1.0f) {
        m_bump = -1.0f;
        badge->transform().setLocalScale(m_badgeScale);
        return;
    }
    // Up to bumpScale at the middle of the pop and back.
    const float up = 1.0f + (bumpScale - 1.0f) * (1.0f - std::abs(2.0f * t - 1.0f));
    badge->transform().setLocalScale(m_badgeScale * up);
}
