// The defeat screen's reason: says why the level was lost, from what became of the bottles, each
// time the screen comes up.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class PlayerScript;

namespace platform::ui {
class TextLabel;
}

class DefeatReasonScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(DefeatReasonScript)

public:
    static constexpr std::string_view kAllLost = "every bottle was lost on the way";
    static constexpr std::string_view kNoneArrived = "no bottle reached the finish";

    platform::core::Ref<PlayerScript> player;
    platform::core::Ref<platform::ui::TextLabel> reasonText;

    void onEnable() override;

    // The reason for a level lost with `player`'s stack as it stands: the stack emptied by
    // obstacles and thieves, or else no bottle that got to the finish.
    static std::string_view reasonFor(const PlayerScript* player);

    static void describe(platform::core::TypeBuilder<DefeatReasonScript>& t);
};
