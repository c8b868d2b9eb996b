/*
 * Runs the creation sequence of its game type: read the saved counter, choose the content, call
 * the optional hook, raise the level-created event. Counter reading and list rules come from the
 * shared choice functions, which also log the fallbacks. With offset 0 and four entries in
 * allLevels, counter 4 is already in the repeat pass.
 */
#include "kit/managers/level3_manager.h"

#include "kit/actions/game_flow_actions.h"
#include "kit/managers/level_content_choice.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void Level3Manager::onCreate() {
    NonPersistentSingleton::onCreate();
    Initialize();
}

void Level3Manager::Initialize() {
    // Must come before the hook, which may need currentLevelType1Content.
    SetupLevelIndex();
    if (Level3Creator* creator = levelCreator.get()) creator->CreateLevel();
    else log().warning("Level3Manager: levelCreator is not set; no creation hook runs");
    Actions::GameFlowActions::Instance()->onLevelCreated.raise();
}

void Level3Manager::SetupLevelIndex() {
    const int counter = savedLevelCounter("Level3Manager", levelType, log());
    currentLevelType1Content = chooseLevelContent(
        {"Level3Manager", levelType, testMode, levelType1ToTest, allLevels, repeatLevels, 0}, counter, log());
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::Level3Manager, platform::core::Behaviour, "Level3Manager")

void Reusable::Managers::Level3Manager::describe(platform::core::TypeBuilder<Level3Manager>& t) {
    SCENTSTACK_FIELDS(t, testMode, levelType1ToTest, levelCreator, levelType, allLevels, repeatLevels,
                      currentLevelType1Content);
    t.op("SetupLevelIndex", &Level3Manager::SetupLevelIndex);
}
