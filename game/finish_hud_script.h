// Clears the run's HUD out of the finish: once the player reaches the end of the lane, the listed
// elements (level text, progress bar, counter) switch off, so nothing covers the tower or the
// platform of hands while the finish plays.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;

class FinishHudScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(FinishHudScript)

public:
    platform::core::Ref<GameManager> gameMng;
    std::vector<platform::core::Ref<platform::core::SceneObject>> hud;

    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<FinishHudScript>& t);

private:
    bool m_cleared = false;
};
