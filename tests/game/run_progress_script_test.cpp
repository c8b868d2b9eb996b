// The run's progress on the bar: the player's way from its first-frame z to the finish area.
#include "game/run_progress_script.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_fixture.h"
#include "kit/ui/progress_bar.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

using game_test::GameTest;

// The share is (z - start) / (end - start), clamped to 0..1: z 100 from -50 to 450 gives 150 / 500
// = 0.3. When start is at or past end there is no way to divide by, so the last three cases expect
// 1 once z has reached end and 0 before it: 449 gives 0, 450 gives 1.
TEST(RunProgressOf, IsTheShareOfTheWayWithinZeroAndOne) {
    struct Case {
        float z, start, end, expected;
    };
    for (const Case& c : {Case{0, 0, 450, 0}, Case{225, 0, 450, 0.5f}, Case{500, 0, 450, 1}, Case{-5, 0, 450, 0},
                          Case{100, -50, 450, 0.3f}, Case{449, 450, 450, 0}, Case{450, 450, 450, 1},
                          Case{460, 470, 450, 1}})
        EXPECT_FLOAT_EQ(RunProgressScript::progressOf(c.z, c.start, c.end), c.expected) << c.z << " " << c.start;
}

class RunProgressTest : public GameTest {};

TEST_F(RunProgressTest, TheBarFollowsThePlayerFromWhereTheRunStarts) {
    // Starting at z 50 rather than 0 tells a recorded start from an assumed one: with the end at
    // 450, z 250 gives (250 - 50) / 400 = 0.5, while a start of 0 would give about 0.56.
    game_test::RunScene r = buildRun({.playerStart = {5.0f, 0.0f, 50.0f}});
    platform::core::Scene& s = engine().scene();
    auto& slider = s.createObject("Bar").add<platform::ui::Slider>();
    auto owned = std::make_unique<Reusable::UI::ProgressBar>();
    owned->slider = &slider;
    owned->nextLevelBgImage = &s.createObject("NextBg").add<platform::ui::Image>();
    auto& bar = static_cast<Reusable::UI::ProgressBar&>(s.createObject("ProgressBar").attach(std::move(owned)));
    auto& feed = s.createObject("RunProgress").add<RunProgressScript>();
    feed.gameMng = r.gm;
    feed.progressBar = &bar;
    frames(1);
    EXPECT_EQ(bar.target(), 0.0f);
    r.player->transform().setPosition({5.0f, 0.0f, 250.0f});
    frames(1);
    EXPECT_FLOAT_EQ(bar.target(), 0.5f);
    // Past the end, so the share stays at 1.
    r.player->transform().setPosition({5.0f, 0.0f, 470.0f});
    frames(1);
    EXPECT_EQ(bar.target(), 1.0f);
}

} // namespace
