// What the run gives back as the stack changes: a counter of the bottles carried that pops when it
// grows, a "+1" rising from each bottle picked up and a "-N" in another colour when bottles are
// knocked off or stolen. The floating texts come from a fixed pool of labels laid out in the
// canvas, so a frame of many pick-ups allocates nothing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/ref.h"

class PlayerScript;

namespace platform::ui {
class TextLabel;
}

class StackFeedbackScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(StackFeedbackScript)

public:
    platform::core::Ref<PlayerScript> player;
    // The counter's text, and the object that pops (scales up and back) when the count grows.
    platform::core::Ref<platform::ui::TextLabel> countLabel;
    platform::core::Ref<platform::core::SceneObject> countBadge;
    // The floating texts' pool: labels anchored at the canvas's bottom left, placed by this
    // behaviour. With every one in flight, a new text takes the oldest.
    std::vector<platform::core::Ref<platform::ui::TextLabel>> pops;
    platform::core::Color gainColor{1.0f, 0.85f, 0.2f, 1.0f};
    platform::core::Color lossColor{1.0f, 0.3f, 0.3f, 1.0f};
    // A floating text's life, how far it rises (reference units) and its start above the bottle.
    float popSeconds = 0.8f;
    float popRise = 180.0f;
    float popLift = 2.5f;
    // The counter's pop: its length and the scale at its height.
    float bumpSeconds = 0.25f;
    float bumpScale = 1.35f;

    void onStart() override;
    void onUpdate() override;
    // Switched off (the finish clears the HUD), the texts in flight go with it: the labels live
    // beside this behaviour's object, and left alone they would hang mid-rise over the finish.
    void onDisable() override;

    // Bottles carried now (entries whose bottle is still there).
    int carried() const;
    // Floating texts in flight.
    int popsInFlight() const;

    static void describe(platform::core::TypeBuilder<StackFeedbackScript>& t);

private:
    struct Pop {
        float age = 0.0f;
        bool live = false;
        glm::vec2 from{0.0f}; // reference units from the canvas's bottom left
    };

    // Starts a floating text `text` over the world point `at`, in `color`.
    void launch(const glm::vec3& at, int amount, const platform::core::Color& color);
    void animate(float dt);
    void updateCounter(float dt);

    std::vector<Pop> m_pops;
    int m_seenPicked = 0;
    int m_seenLost = 0;
    int m_shown = -1;
    float m_bump = -1.0f;
    glm::vec3 m_badgeScale{1.0f};
};
