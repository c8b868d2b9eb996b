/*
 * Chooses the scene's level content at creation, runs the creation hook if one is set, then
 * announces the created level. The choice itself is left to savedLevelCounter and
 * chooseLevelContent; this class supplies the lists and keeps the result. Its counter offset is 0,
 * so counter 3 selects allLevels[3].
 */
#include "kit/managers/level2_manager.h"

#include "kit/actions/game_flow_actions.h"
#include "kit/managers/level_content_choice.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void Level2Manager::onCreate() {
    NonPersistentSingleton::onCreate();
    Initialize();
}

void Level2Manager::Initialize() {
    SetupLevelIndex();
    if (Level2Creator* creator = levelCreator.get()) creator->CreateLevel();
    else log().warning("Level2Manager: levelCreator is not set; no creation hook runs");
    // Raised last, so listeners find the content already chosen and the hook already run.
    Actions::GameFlowActions::Instance()->onLevelCreated.raise();
}

void Level2Manager::SetupLevelIndex() {
    const int counter = savedLevelCounter("Level2Manager", levelType, log());
    currentLevelType1Content = chooseLevelContent(
        {"Level2Manager", levelType, testMode, levelType1ToTest, allLevels, repeatLevels, 0}, counter, log());
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::Level2Manager, platform::core::Behaviour, "Level2Manager")

void Reusable::Managers::Level2Manager::describe(platform::core::TypeBuilder<Level2Manager>& t) {
    SCENTSTACK_FIELDS(t, testMode, levelType1ToTest, levelCreator, levelType, allLevels, repeatLevels,
                      currentLevelType1Content);
    t.op("SetupLevelIndex", &Level2Manager::SetupLevelIndex);
}
