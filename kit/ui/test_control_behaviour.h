// Developer controls: the key N wins the level at once for every level manager in the scene,
// and two editor switches raise the simulated win and fail of TestActions.
#pragma once

#include "platform/core/behaviour.h"

namespace Reusable::UI {

class TestControlBehaviour : public platform::core::Behaviour {
    SCENTSTACK_TYPE(TestControlBehaviour)

public:
    // Editor switches that act as buttons: each resets itself when it fires.
    bool simulateWin = false;
    bool simulateFail = false;

    // On the frame N goes down: LevelCompleted with the levelType of LevelManager, Level2Manager
    // and Level3Manager, in that order, for each whose instance exists. No other condition.
    void onUpdate() override;
    // With a TestActions instance: fires and resets simulateWin, then simulateFail.
    void onEdited() override;

    static void describe(platform::core::TypeBuilder<TestControlBehaviour>& t);
};

} // namespace Reusable::UI
