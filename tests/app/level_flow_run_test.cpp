// The level-flow scene end to end: pressing N completes the level, the progress is saved, the
// analytics file tells the story, and the next launch plays the next level content.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "kit/constants/player_pref_constants.h"

namespace fs = std::filesystem;

namespace {

// The arguments go through the shell unquoted, so a path containing a space would split in two.
// Output is discarded, leaving the exit status as the only result; -1 means the command did not
// exit normally, for example because a signal ended it.
int runQuietly(const std::string& args) {
    const std::string cmd = std::string(SCENTSTACK_BINARY) + " " + args + " >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A missing or malformed file makes the parse throw, which fails the calling test.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Expects one JSON value per line. A missing file gives an empty list, so callers check the size
// before indexing.
std::vector<nlohmann::json> readLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Takes the first LevelManager in the dump; without one the result is empty and matches no
// expected content name.
std::string chosenContent(const nlohmann::json& dump) {
    for (const auto& o : dump["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "LevelManager") return c["fields"]["currentLevelType1Content"].get<std::string>();
    return "";
}

TEST(LevelFlowRun, PressingNCompletesTheLevelAndTheNextLaunchPlaysLevelTwo) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("scentstack-levelflow-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir); // the dumps go in it, and a dump needs its folder before the run
    const std::string script = std::string(SCENTSTACK_TEST_DATA) + "/runner/press_n.input";
    // Both launches share this data folder, which is how the second finds the progress saved by
    // the first.
    const std::string common = "--headless --scene LevelFlow --frames 30 --data-dir " + dir.string();

    ASSERT_EQ(runQuietly(common + " --input " + script + " --dump-state " + (dir / "first.json").string()), 0);
    const nlohmann::json settings = readJson(dir / "settings.json");
    EXPECT_EQ(settings[std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)], 2);
    EXPECT_EQ(settings["GAME_TYPE_0"], 2);
    auto events = readLines(dir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_started");
    EXPECT_EQ(events[0]["level"], 1);
    EXPECT_EQ(events[1]["event"], "level_completed");
    EXPECT_EQ(events[1]["level"], 1);
    // Content names count from 0 while levels count from 1, so level 1 plays LevelContent0.
    EXPECT_EQ(chosenContent(readJson(dir / "first.json")), "@settings/LevelContent0");

    // Without the input script nothing presses N, so this launch only starts its level.
    ASSERT_EQ(runQuietly(common + " --dump-state " + (dir / "second.json").string()), 0);
    EXPECT_EQ(chosenContent(readJson(dir / "second.json")), "@settings/LevelContent1");
    events = readLines(dir / "analytics.jsonl");
    // The second launch appends to the same file: two earlier events plus one new start make
    // three.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["event"], "level_started");
    EXPECT_EQ(events[2]["level"], 2);
    fs::remove_all(dir);
}

} // namespace
