/*
 * Chooses one level when the scene's manager is created, calls the creation hook and then tells
 * listeners that the level exists. The same saved counter drives both ways of choosing: a position
 * in a LevelOrder, or a content asset from the manager's own lists. The order of the steps in
 * Initialize matters, since the hook and the onLevelCreated listeners can then read a
 * currentLevelIndex that is already set.
 */
#include "kit/managers/level_manager.h"

#include "kit/actions/game_flow_actions.h"
#include "kit/managers/level_content_choice.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void LevelManager::onCreate() {
    NonPersistentSingleton::onCreate();
    Initialize();
}

void LevelManager::Initialize() {
    SetupLevelIndex();
    if (LevelCreator* creator = levelCreator.get()) creator->CreateLevel();
    else log().warning("LevelManager: levelCreator is not set; no creation hook runs");
    auto hub = Actions::GameFlowActions::Instance();
    // Raised after the hook has been called, or after its absence was logged, so the event comes
    // either way.
    hub->onLevelCreated.raise();
    hub->onLevelStarted.add(*this, &LevelManager::LevelStarted);
}

void LevelManager::SetupLevelIndex() {
    // Read also in test mode, as the saved counter is part of the manager's set-up either way.
    const int counter = savedLevelCounter("LevelManager", levelType, log());
    // This branch leaves currentLevelType1Content untouched, so code that runs with an order must
    // go by currentLevelIndex.
    if (LevelOrder* order = levelOrder.get()) {
        currentLevelIndex = chooseLevelPosition({"LevelManager", levelType, testMode, levelType1ToTest,
                                                 order->levels.size(), order->repeatLevels},
                                                counter, log());
        return;
    }
    currentLevelType1Content = chooseLevelContent(
        {"LevelManager", levelType, testMode, levelType1ToTest, allLevels, repeatLevels, 1}, counter, log());
    currentLevelIndex = currentLevelType1Content ? currentLevelType1Content->levelIndex : -1;
}

void LevelManager::LevelStarted() { levelStarted = true; }

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::LevelManager, platform::core::Behaviour, "LevelManager")

void Reusable::Managers::LevelManager::describe(platform::core::TypeBuilder<LevelManager>& t) {
    SCENTSTACK_FIELDS(t, testMode, levelType1ToTest, levelCreator, levelType, allLevels, repeatLevels,
                      levelOrder, currentLevelType1Content, currentLevelIndex, levelCompleted, gameOver, levelStarted);
    t.op("SetupLevelIndex", &LevelManager::SetupLevelIndex);
}
