// Feeds the level's progress bar with how far the run has come: the player's z from where it
// stood on the first frame to the start of the finish area, as 0 to 1.
#pragma once

#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;

namespace Reusable::UI {
class ProgressBar;
}

class RunProgressScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(RunProgressScript)

public:
    // The world z where the finish area begins in every level.
    static constexpr float kFinishAreaZ = 450.0f;

    // The run controller, whose Player is followed.
    platform::core::Ref<GameManager> gameMng;
    platform::core::Ref<Reusable::UI::ProgressBar> progressBar;
    float finishZ = kFinishAreaZ;

    // The player's z at the first update is the start (the run controller places the player on
    // the first frame); every update gives the bar the share of the way covered, within 0..1.
    void onUpdate() override;

    // The share of the way from `startZ` to `endZ` that `z` has covered, within 0..1; a way of no
    // length counts as covered once `z` reaches its end.
    static float progressOf(float z, float startZ, float endZ);

    static void describe(platform::core::TypeBuilder<RunProgressScript>& t);

private:
    std::optional<float> m_startZ;
};
