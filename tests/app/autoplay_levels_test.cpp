// The autoplay driver on small levels made for what it once got wrong: where its aim starts, what
// picks a bottle up while nothing is carried, and what the stack crosses on the way to a lane.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/level_check.h"
#include "game/player_script.h"
#include "platform/assets/file_asset_source.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"
#include "support/small_level.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

using test_support::SmallLevel;

struct Seen {
    float x = 0;        // the player's world x at the end
    size_t carried = 0; // bottles carried at the end
    size_t most = 0;    // the most carried at any frame
    size_t lost = 0;    // bottles that left the stack on the way
};

// Plays `level` with the driver until the player has run to z `untilZ`.
Seen play(const SmallLevel& level, float untilZ, unsigned long seed = 1) {
    test_support::TempDir dir("autoplay-levels");
    std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }\n";
    level.write(dir.path() / "Small.tmj");
    auto engine = app::makeEngine({{}, dir.path(), seed}, app::singleLevelSource(app::defaultAssetsDir(), dir.path() / "Small.tmj"));
    engine->log().setEcho(false);
    auto& input = engine->service<platform::input::InputService>();
    input.state().setScreenSize(540, 960);
    app::AutoplayDriver driver(input, engine->findService<platform::ui::UiSystem>(), seed);
    engine->addStageRunner(platform::core::FrameStage::Input, driver);
    engine->loadScene("Runner");
    Seen seen;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        engine->runFixedFrame(60.0);
        const platform::core::SceneObject* player = engine->scene().find("Player_Hand").get();
        if (!player) continue;
        const auto* stack = player->get<PlayerScript>();
        seen.x = player->transform().position().x;
        const size_t carried = stack ? stack->stack_list.size() : 0;
        if (carried < seen.carried) seen.lost += seen.carried - carried;
        seen.carried = carried;
        seen.most = std::max(seen.most, seen.carried);
        if (player->transform().position().z >= untilZ) break;
    }
    return seen;
}

TEST(AutoplayLevels, HoldsThePlayersLaneWhileNothingCallsItAway) {
    // Nothing near the start: the aim begins where the player stands (x 5), not at x 0.
    SmallLevel level;
    level.row(5, 300, 320);
    for (unsigned long seed : {1ul, 2ul, 3ul}) {
        const Seen s = play(level, 60, seed);
        EXPECT_NEAR(s.x, 5.0f, 2.0f) << "seed " << seed;
    }
}

TEST(AutoplayLevels, WithNothingCarriedOnlyThePlayerPicksUp) {
    // A barrier across the lane takes the first bottle; the next row lies right of the player,
    // where only the player's own body (no stack beside it) can gather it.
    SmallLevel level;
    level.add("Obstacle", 6, 10, 20, 2).row(11, 40, 80);
    const Seen s = play(level, 100);
    EXPECT_GE(s.carried, 6u) << "it rode beside the row of 9 bottles";
}

TEST(AutoplayLevels, DoesNotCrossAWallToReachBottlesBeyondIt) {
    // A stack of eight rides at x 5; a long wall stands between it and bottles on the right.
    SmallLevel level;
    level.row(5, 5, 35).add("Obstacle", 9, 85, 2, 70).row(13, 70, 110);
    const Seen s = play(level, 130);
    EXPECT_GE(s.most, 8u);
    EXPECT_EQ(s.lost, 0u) << "the stack turned across the wall and lost bottles to it";
}

TEST(AutoplayLevels, TakesALongStackPastAnObstacleBeforeItIsTrappedBehindIt) {
    // Eight bottles ride on the right. A barrier in the middle of the lane at z 130, then a wall
    // over the right half at z 150: the stack is longer than the gap between them, so it must
    // pass the barrier on the left; once its middle runs beside the barrier it cannot cross.
    SmallLevel level;
    level.row(12, 0, 30).add("Obstacle", 6.5, 130, 5, 2).add("Obstacle", 11, 150, 8, 2);
    for (unsigned long seed : {1ul, 2ul, 3ul}) {
        const Seen s = play(level, 175, seed);
        EXPECT_GE(s.most, 7u) << "seed " << seed;
        EXPECT_EQ(s.lost, 0u) << "seed " << seed << ": the stack ran into the barrier or the wall";
    }
}

} // namespace
