// The victory screen's reward: the bottles delivered, the multiplier and the coins earned, counted
// up from zero in a short animation each time the screen comes up; the screen's buttons are
// offered once the count is done.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace platform::ui {
class TextLabel;
}

namespace Reusable::UI {

class VictoryReward : public platform::core::Behaviour {
    SCENTSTACK_TYPE(VictoryReward)

public:
    platform::core::Ref<platform::ui::TextLabel> deliveredText;
    platform::core::Ref<platform::ui::TextLabel> multiplierText;
    platform::core::Ref<platform::ui::TextLabel> coinsText;
    // The coin total after the reward (optional).
    platform::core::Ref<platform::ui::TextLabel> totalText;
    // Switched off when the screen comes up and on when the count is done.
    std::vector<platform::core::Ref<platform::core::SceneObject>> buttons;
    // Seconds before the count starts (the panel opens meanwhile) and of the count itself.
    float countDelay = 0.4f;
    float countSeconds = 0.8f;

    void onEnable() override;
    void onUpdate() override;

    // The count is over and the buttons are offered.
    bool done() const { return m_done; }

    static void describe(platform::core::TypeBuilder<VictoryReward>& t);

private:
    // Writes the figures at `share` (0 to 1) of the count.
    void show(float share);

    float m_time = 0.0f;
    bool m_done = false;
};

} // namespace Reusable::UI
