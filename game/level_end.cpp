#include "game/level_end.h"

#include <string>

#include "game/finish_script.h"
#include "game/game_manager.h"
#include "kit/actions/game_flow_actions.h"
#include "kit/save/coin_bank.h"
#include "kit/managers/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace {

using Reusable::Actions::GameFlowActions;
using Reusable::Managers::LevelManager;

// The hub, when the level is still open; null otherwise (with a warning for missing managers).
GameFlowActions* openLevel(const platform::core::Component& raiser, const char* what) {
    GameFlowActions* hub = GameFlowActions::Instance().get();
    LevelManager* manager = LevelManager::Instance().get();
    if (!hub || !manager) {
        raiser.engine().log().warning(raiser.typeName() + " on \"" + raiser.object().path() + "\": no " +
                                      (hub ? "LevelManager" : "GameFlowActions") + " in the scene; " + what +
                                      " is not raised");
        return nullptr;
    }
    // An ended level is an ordinary case, so there is no warning; either flag blocks a failure as
    // well as a completion.
    if (manager->levelCompleted || manager->gameOver) return nullptr;
    return hub;
}

// The won level's reward, from what the finish received and the zones reached, for the save
// system to credit with the progress.
void nameReward(platform::core::Scene& scene) {
    auto bank = Reusable::Save::CoinBank::Instance();
    if (!bank) return;
    const FinishScript* finish = scene.first<FinishScript>();
    const GameManager* gm = scene.first<GameManager>();
    bank->SetLevelReward(finish ? finish->perfume_count : 0, gm ? gm->endGameMultiplier : 0);
}

} // namespace

bool raiseLevelCompletedOnce(const platform::core::Component& raiser) {
    GameFlowActions* hub = openLevel(raiser, "LevelCompleted");
    if (!hub) return false;
    nameReward(raiser.scene());
    hub->LevelCompleted(Reusable::Enumeration::LevelType::LevelType_1);
    return true;
}

bool raiseLevelFailedOnce(const platform::core::Component& raiser) {
    GameFlowActions* hub = openLevel(raiser, "LevelFailed");
    if (!hub) return false;
    hub->LevelFailed();
    return true;
}
