// The game scene's levels come from the list of levels, in its order: saved level N switches on
// the Nth level of the list, and past the end the repeat levels take turns.
#include <gtest/gtest.h>

#include <fstream>

#include "app/engine_setup.h"
#include "game/game_manager.h"
#include "platform/core/scene_object.h"
#include "support/temp_dir.h"

namespace {

std::string levelPlayed(int saved) {
    test_support::TempDir dir("level-list");
    std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": " << saved << ", \"GAME_TYPE_0\": " << saved << " }\n";
    auto engine = app::makeEngine({{}, dir.path(), 1});
    engine->log().setEcho(false);
    engine->loadScene("Runner");
    engine->runFixedFrame(60.0);
    const GameManager* gm = engine->scene().first<GameManager>();
    return gm && gm->currentLevelObject ? gm->currentLevelObject->name() : "none";
}

TEST(LevelList, SavedLevelsPlayTheListInOrderThenItsRepeatLevels) {
    const struct {
        int saved;
        const char* level;
    } cases[] = {{1, "Level01"}, {3, "Level03"}, {4, "Level04"}, {5, "Level05"}, {6, "Level05"}, {7, "Level04"}};
    for (const auto& c : cases) EXPECT_EQ(levelPlayed(c.saved), c.level) << "saved level " << c.saved;
}

} // namespace
