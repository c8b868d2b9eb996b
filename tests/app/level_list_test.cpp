// The game scene's levels come from the list of levels, in its order: saved level N switches on
// the Nth level of the list, and past the end the repeat levels take turns.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    // The shipped list, read here as a designer reads it: N plays the Nth line; past the last,
    // saved level N plays the ((N - 1) mod R)th of the R lines marked "repeats".
    std::ifstream in(app::defaultAssetsDir() / "levels" / "LevelList.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<std::string> maps, repeats;
    for (const auto& line : list["levels"]) {
        maps.push_back(line["map"]);
        if (line.value("repeats", false)) repeats.push_back(line["map"]);
    }
    ASSERT_GE(maps.size(), 5u);
    ASSERT_GE(repeats.size(), 2u) << "the cycle past the last level has more than one level";
    for (size_t n = 1; n <= maps.size(); ++n) EXPECT_EQ(levelPlayed(static_cast<int>(n)), maps[n - 1]) << "saved level " << n;
    for (size_t n = maps.size() + 1; n <= maps.size() + repeats.size() + 1; ++n)
        EXPECT_EQ(levelPlayed(static_cast<int>(n)), repeats[(n - 1) % repeats.size()]) << "saved level " << n;
    EXPECT_EQ(maps.front(), "FirstSteps") << "the teaching levels open the game";
}

} // namespace
