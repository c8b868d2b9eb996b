// Whole levels on the command line: scripted runs of Level01 to each of its endings, the
// autoplay driver on a shipped level and on one it has never seen, several levels in a row, and
// a level that never ends.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/shipped_level.h"
#include "support/temp_dir.h"
#include "support/command_run.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    nlohmann::json summary; // the last line of standard output
    std::string output;
};

class LevelRunTest : public ::testing::Test {
protected:
    LevelRunTest() : dir("levelrun") {}

    // The run with its own data folder holding the saved progress `level`.
    Outcome play(const std::string& args, int level = 1) {
        return playStored(args, "{ \"CURRENT_LEVEL\": " + std::to_string(level) + ", \"GAME_TYPE_0\": " + std::to_string(level) + " }\n");
    }
    // Level01 shown as level 1, wherever the list of levels puts it (its scripts were made for it).
    Outcome playLevel01(const std::string& args) { return playStored(args, test_support::progressPlaying("Level01")); }
    Outcome playStored(const std::string& args, const std::string& stored) {
        const fs::path data = dir.path() / ("d" + std::to_string(++m_runs));
        fs::create_directories(data);
        std::ofstream(data / "settings.json") << stored;
        const std::string cmd = std::string(SCENTSTACK_BINARY) + " --headless --data-dir " + data.string() + " " + args + " 2>/dev/null";
        Outcome r;
        const test_support::CommandRun run = test_support::runCommand(cmd);
        r.status = run.status;
        r.output = run.output;
        r.summary = nlohmann::json::object();
        // The summary is the last line; lines before it may be the log.
        const size_t end = r.output.find_last_not_of('\n');
        if (end == std::string::npos) return r;
        const size_t start = r.output.rfind('\n', end);
        r.summary = nlohmann::json::parse(r.output.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
        if (r.summary.is_discarded()) r.summary = nlohmann::json::object();
        return r;
    }
    static std::string data(const char* name) { return std::string(SCENTSTACK_TEST_DATA) + "/runner/" + name; }

    test_support::TempDir dir;

private:
    int m_runs = 0;
};

TEST_F(LevelRunTest, ScriptedRunsOfLevel01ReachEachEnding) {
    // Eight bottles fit on the hands: won by time, no zone reached.
    Outcome time = playLevel01("--scene Runner --levels 1 --input " + data("level1_time_win.input"));
    ASSERT_EQ(time.status, 0) << time.output;
    EXPECT_EQ(time.summary["result"], "won") << time.output;
    EXPECT_EQ(time.summary["level"], 1);
    EXPECT_GE(time.summary["perfume_count"].get<int>(), 1);
    EXPECT_LE(time.summary["perfume_count"].get<int>(), 8);
    EXPECT_EQ(time.summary["endGameMultiplier"], 0);
    EXPECT_EQ(time.summary["savedLevel"], 2) << "a win stores the next level";

    // More than eight: the tower rises into the zones and the stack's first bottle wins there.
    Outcome tower = playLevel01("--scene Runner --levels 1 --input " + data("level1_tower_win.input"));
    ASSERT_EQ(tower.status, 0) << tower.output;
    EXPECT_EQ(tower.summary["result"], "won") << tower.output;
    EXPECT_GT(tower.summary["perfume_count"].get<int>(), 8);
    EXPECT_GE(tower.summary["endGameMultiplier"].get<int>(), 1);
    EXPECT_EQ(tower.summary["savedLevel"], 2);

    // No bottle arrives: lost once the player is past the finish, progress unchanged.
    Outcome loss = playLevel01("--scene Runner --levels 1 --input " + data("level1_loss.input"));
    ASSERT_EQ(loss.status, 0) << loss.output;
    EXPECT_EQ(loss.summary["result"], "failed") << loss.output;
    EXPECT_EQ(loss.summary["perfume_count"], 0);
    EXPECT_EQ(loss.summary["savedLevel"], 1);
}

TEST_F(LevelRunTest, AutoplayWinsLevel01WithMoreThanAHeldFinger) {
    Outcome held = playLevel01("--scene Runner --levels 1 --input " + data("level1_tower_win.input"));
    for (int seed : {1, 2}) {
        Outcome a = playLevel01("--scene Runner --levels 1 --autoplay --seed " + std::to_string(seed));
        ASSERT_EQ(a.status, 0) << a.output;
        const auto& s = a.summary;
        EXPECT_EQ(s["result"], "won") << a.output;
        EXPECT_EQ(s["seed"], seed);
        for (const char* key : {"level", "scene", "perfume_count", "deposited_perfume", "endGameMultiplier", "frames", "levels"})
            EXPECT_TRUE(s.contains(key)) << key;
        EXPECT_GT(s["perfume_count"].get<int>(), held.summary["perfume_count"].get<int>()) << a.output;
        EXPECT_GT(s["endGameMultiplier"].get<int>(), held.summary["endGameMultiplier"].get<int>()) << a.output;
    }
}

TEST_F(LevelRunTest, AutoplayWinsALevelItHasNeverSeen) {
    for (int seed : {1, 4, 7}) {
        Outcome a = play("--scene " + data("unseen_level.json") + " --levels 1 --autoplay --seed " + std::to_string(seed));
        ASSERT_EQ(a.status, 0) << a.output;
        EXPECT_EQ(a.summary["result"], "won") << "seed " << seed << ": " << a.output;
        EXPECT_EQ(a.summary["scene"], "UnseenLevel");
    }
}

TEST_F(LevelRunTest, TheResultDoesNotDependOnTheFrameRate) {
    const std::string level = "--scene " + data("unseen_level.json") + " --levels 1 --autoplay --seed 5";
    Outcome slow = play(level + " --fps 20");
    Outcome fast = play(level + " --fps 300");
    EXPECT_EQ(slow.summary["result"], "won") << slow.output;
    EXPECT_EQ(fast.summary["result"], slow.summary["result"]) << fast.output;
}

TEST_F(LevelRunTest, SeveralLevelsInARowEachWithItsResult) {
    Outcome r = play("--scene Runner --levels 2 --autoplay --seed 3", 2);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto& levels = r.summary["levels"];
    ASSERT_EQ(levels.size(), 2u) << r.output;
    EXPECT_EQ(levels[0]["level"], 2);
    EXPECT_EQ(levels[0]["result"], "won");
    // The scene was loaded again for the next level, which the saved progress chose.
    EXPECT_EQ(levels[1]["level"], 3);
    EXPECT_EQ(levels[1]["scene"], "Runner");
    EXPECT_EQ(r.summary["result"], levels[1]["result"] == "won" ? "won" : levels[1]["result"]);
    EXPECT_EQ(r.summary["savedLevel"], levels[1]["result"] == "won" ? 4 : 3);
}

TEST_F(LevelRunTest, ALevelThatNeverEndsTimesOutWithStatus1) {
    // Nobody touches the screen, so the run never starts; 5 frames a second keeps it short.
    Outcome r = play("--scene Runner --levels 1 --fps 5");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.summary["result"], "timeout") << r.output;
    EXPECT_NEAR(r.summary["levels"][0]["seconds"].get<double>(), 180.0, 0.5);
    EXPECT_EQ(r.summary["savedLevel"], 1);
}

TEST_F(LevelRunTest, RunsThatCannotPlayLevelsAreRefused) {
    Outcome both = play("--scene Runner --levels 1 --autoplay --input " + data("level1_loss.input"));
    EXPECT_EQ(both.status, 2) << "the driver and a script cannot both hold the pointer";
    Outcome none = play("--scene Sandbox --levels 1");
    EXPECT_EQ(none.status, 2) << "a scene without a level manager has no level to play";
}

} // namespace
