// The level check's verdict on a level's figures, and its refusal of levels that break a layout
// rule or cannot be read, before any play.
#include "app/level_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/small_level.h"
#include "support/temp_dir.h"

namespace {

using app::LevelFigures;
using app::PlayOutcome;

// The first `won` plays of the n win and the rest fail, so plays(10, 8, 12) is eight wins followed
// by two failures. Each play gets the same bottle count and lasts 20 seconds, inside the 18 to 30
// the duration rule wants.
std::vector<PlayOutcome> plays(int n, int won, int bottles) {
    std::vector<PlayOutcome> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = {i < won, bottles, 2, 20.0, i < won ? "won" : "failed"};
    return v;
}

// A level the driver wins every time with 12 bottles, where no fixed lane wins or gathers much.
LevelFigures good(int position) {
    LevelFigures f;
    f.position = position;
    f.driver60 = f.driver300 = plays(10, 10, 12);
    // Seventeen losing lanes with 3 bottles each stay under half the driver's mean of 12, so a
    // test can break one rule without tripping this one.
    f.fingers60 = f.fingers300 = plays(17, 0, 3);
    return f;
}

// Each case starts from figures that pass and changes at most one thing, so a failing case must
// give exactly one reason, worded as listed.
TEST(LevelCheck, JudgesTheFiguresByTheRules) {
    struct Case {
        const char* what;
        LevelFigures figures;
        std::string reason;  // empty: the level passes
    };
    // The edits below reach these entries by index, so a case inserted or moved here needs those
    // indices changed too.
    Case cases[] = {
        {"a good level", good(5), ""},
        {"the driver wins 8 of 10 at 300 fps", good(5), "the driver wins 8 of 10 at 300 fps (at least 9 needed)"},
        {"the middle finger wins on level 3", good(3), "a finger held at the middle (x 5) wins at 60 fps"},
        {"the middle finger wins on level 2", good(2), ""},
        {"a fixed lane gathers 7 of the driver's 12", good(4), "a fixed lane delivers 7 bottles at 300 fps, more than half the driver's mean of 12.0"},
        {"an unlisted level is held to every rule", good(0), "a finger held at the middle (x 5) wins at 60 fps"},
        {"the driver's runs last 31 s on average at 60 fps", good(2), "the level lasts 31.0 s at 60 fps (the driver's mean; 18 to 30 s wanted)"},
        {"the driver's runs last 17.5 s on average at 300 fps", good(4), "the level lasts 17.5 s at 300 fps (the driver's mean; 18 to 30 s wanted)"},
        {"one long run among short ones", good(4), ""},
    };
    // Only the 60 fps runs change; the 300 fps ones keep their 20 seconds, so one rate alone is
    // reported.
    for (auto& o : cases[6].figures.driver60) o.seconds = 31.0;
    for (auto& o : cases[7].figures.driver300) o.seconds = 17.5;
    // One run may exceed 30 seconds, because the rule looks at the mean: (9 * 20 + 45) / 10.
    cases[8].figures.driver60[3].seconds = 45.0; // the mean is 22.5
    cases[1].figures.driver300 = plays(10, 8, 12);
    // Index 8 is the middle of the 17 lanes, the one the reasons call x 5. The same win is
    // accepted at position 2 but refused at 3 and at 0.
    cases[2].figures.fingers60[8].won = true;
    cases[3].figures.fingers60[8].won = true;
    // Half of the driver's 12 is 6, so 7 bottles in a single lane is just over the limit.
    cases[4].figures.fingers300[15].bottles = 7;
    cases[5].figures.fingers60[8].won = true;
    for (const Case& c : cases) {
        const std::vector<std::string> reasons = app::judgeLevel(c.figures);
        if (c.reason.empty()) {
            EXPECT_TRUE(reasons.empty()) << c.what << ": " << (reasons.empty() ? "" : reasons.front());
        } else {
            // The assertion also guards the front() call below, which needs a non-empty list.
            ASSERT_EQ(reasons.size(), 1u) << c.what;
            EXPECT_EQ(reasons.front(), c.reason) << c.what;
        }
    }
}

TEST(LevelCheck, RefusesALevelWithTooFewZonesBeforeAnyPlay) {
    testing::internal::CaptureStdout();
    const int status = app::runLevelCheck({{std::string(SCENTSTACK_TEST_DATA) + "/levels/TooFewZones.json"}, false, {}, 1});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("TooFewZones"), std::string::npos) << out;
    EXPECT_NE(out.find("FAIL: Levels/Level1: 3 multiplier zones for 19 bottles, which need 12"), std::string::npos) << out;
}

TEST(LevelCheck, AMapFaultIsADataFileFault) {
    test_support::TempDir dir("level-check");
    const auto map = dir.path() / "Broken.tmj";
    std::ofstream(map) << R"({"orientation": "orthogonal", "width": 44, "height": 540, "tilewidth": 16, "tileheight": 16,
        "layers": [{"type": "objectgroup", "objects": [{"id": 7, "name": "Gate", "type": "Gaet", "x": 10, "y": 10}]}]})";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = app::runLevelCheck({{map.string()}, false, {}, 1});
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // A file that cannot be read as a level gives 2, where a level that fails the rules gives 1.
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(map.string() + ":2:"), std::string::npos) << err;
    EXPECT_NE(err.find("object 7 \"Gate\" (class Gaet): unknown class"), std::string::npos) << err;
}

TEST(LevelCheck, DetailNamesEachPlayAndWhereItLostItsBottles) {
    // Six bottles, then a wall across the whole lane: every play loses its stack to it.
    test_support::TempDir dir("level-check");
    test_support::SmallLevel level;
    level.row(5, 10, 35).add("Obstacle", 6, 100, 19, 2);
    level.write(dir.path() / "Wall.tmj");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = app::runLevelCheck({{(dir.path() / "Wall.tmj").string()}, false, {}, 4, true});
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("FAIL: the driver wins 0 of 10 at 60 fps"), std::string::npos) << out;
    // One line per play: 10 seeds and 17 lanes at each rate.
    size_t lines = 0;
    // The leading newline ties each match to the start of a line, so the "at 60 fps" inside a FAIL
    // message is not counted. The padding differs because the rates are right-aligned.
    for (const char* rate : {"\n     60 fps ", "\n    300 fps "})
        for (size_t at = out.find(rate); at != std::string::npos; at = out.find(rate, at + 1)) ++lines;
    EXPECT_EQ(lines, 2u * (10 + 17)) << out;
    // The spaces after the 1 keep this from matching seed 10.
    const size_t seed1 = out.find("    60 fps seed 1   failed    0 bottles");
    ASSERT_NE(seed1, std::string::npos) << out;
    // Cutting out this one line keeps the next three checks from being met by another play's text.
    const std::string line = out.substr(seed1, out.find('\n', seed1) - seed1);
    EXPECT_NE(line.find("most   7"), std::string::npos) << line;
    EXPECT_NE(line.find("1 hit at z "), std::string::npos) << line;
    EXPECT_NE(line.find(" (of 7, x "), std::string::npos) << line;
    EXPECT_NE(out.find("    60 fps lane -3 "), std::string::npos) << out;
}

} // namespace
