// The command line end to end: the real binary, its exit status, its messages and its dump.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "support/command_run.h"
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Standard output and standard error together.
using RunResult = test_support::CommandRun;

// The command is one string in which "2>&1" folds standard error into the captured output.
// Arguments are joined without quoting, so a caller passes them exactly as the command line should
// read them.
RunResult run(const std::string& args) { return test_support::runCommand(std::string(SCENTSTACK_BINARY) + " " + args + " 2>&1"); }

// Each test gets an empty scratch folder of its own, and the binary is pointed at a data folder
// inside it, so no saved state carries over from one test to another.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name keeps
        // the tests of one process apart.
        dir = fs::temp_directory_path() / ("scentstack-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a killed run could carry the same name;
        // removing it first makes the folder start empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this after a failed ASSERT too, so the folder goes even when a test stops
    // early.
    void TearDown() override { fs::remove_all(dir); }
    std::string data(const char* name) const { return std::string(SCENTSTACK_TEST_DATA) + "/runner/" + name; }
    fs::path dir;
};

TEST_F(Runner, DumpsTheObjectsOfASceneFile) {
    const fs::path dump = dir / "out.json";
    // The data folder "d" is only named here, never created by the test; the binary gets a path
    // that does not exist yet.
    RunResult r = run("--headless --scene " + data("small.json") + " --frames 3 --data-dir " + (dir / "d").string() +
                      " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    EXPECT_EQ(d["frames"], 3) << "frames run, numbered 0 to 2";
    EXPECT_EQ(d["scene"]["name"], "Small");
    // Fatal, because the lines below index both entries. The inactive child counts as well: the
    // dump lists objects whether active or not.
    ASSERT_EQ(d["objects"].size(), 2u);
    const auto& root = d["objects"][0];
    EXPECT_EQ(root["path"], "Root");
    EXPECT_EQ(root["tag"], "Finish");
    EXPECT_EQ(root["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    const auto& child = d["objects"][1];
    EXPECT_EQ(child["path"], "Root/Child");
    EXPECT_EQ(child["active"], false);
    // The child's local +z turns into world +x under the parent's 90 degree turn about y.
    EXPECT_NEAR(child["position"][0].get<double>(), 2.0, 1e-5);
    // The parent stands at (1, 2, 3). The turn sends the child's offset along x, from 1 to 2, and
    // leaves z at the parent's 3. The comparison has a tolerance because a rotation rarely gives
    // exact decimals.
    EXPECT_NEAR(child["position"][2].get<double>(), 3.0, 1e-5);
    // The summary line on standard output.
    EXPECT_NE(r.output.find("{\"frames\":3,"), std::string::npos) << r.output;
}

TEST_F(Runner, DumpsTheFieldsOfTheProjectsSandboxScene) {
    const fs::path dump = dir / "sandbox.json";
    RunResult r = run("--headless --scene Sandbox --frames 3 --data-dir " + (dir / "d").string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    // Points into the parsed document, so it is valid only while d lives; null after the loop
    // means that no object had the path.
    const nlohmann::json* bottle = nullptr;
    for (const auto& o : d["objects"])
        if (o["path"] == "Perfume") bottle = &o;
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ((*bottle)["tag"], "Perfume");
    // The count is fatal and the order is part of the check: the renderer is read at index 0 and
    // the collider at index 1.
    ASSERT_EQ((*bottle)["components"].size(), 2u);
    const auto& renderer = (*bottle)["components"][0];
    EXPECT_EQ(renderer["type"], "MeshRenderer");
    EXPECT_EQ(renderer["fields"]["material"], "@materials/Perfume");
    EXPECT_EQ(renderer["fields"]["mesh"], "bottle");
    const auto& collider = (*bottle)["components"][1];
    EXPECT_EQ(collider["type"], "BoxCollider");
    EXPECT_EQ(collider["fields"]["isTrigger"], true);
}

// One row of a table of refused command lines. The label only names the row in failure output; the
// message is matched as a part of the output or as the whole of it, depending on the test.
struct BadRun {
    const char* label;
    std::string args;
    std::string message;
};

TEST_F(Runner, BadArgumentsAndFilesExitWithStatus2AndAMessage) {
    const BadRun cases[] = {
        {"unknown component", "--scene " + data("unknown_component.json"),
         data("unknown_component.json") + ":3:46: objects[0].components[0].type: unknown component type \"NoSuchBehaviour\""},
        {"truncated file", "--scene " + data("truncated.json"), data("truncated.json") + ":4:1: unexpected end of file"},
        {"missing scene", "--scene " + (dir / "nothing.json").string(), "no such scene file"},
        {"unknown option", "--frobnicate", "frobnicate"},
        {"bad size", "--size 540by960", "--size: expected WxH"},
        {"missing input script", "--input " + (dir / "none.txt").string(), "none.txt"},
    };
    for (const auto& c : cases) {
        // The row's arguments come last, after a limit of one frame that keeps the run short
        // should a bad argument be accepted by mistake.
        RunResult r = run("--headless --frames 1 --data-dir " + (dir / "d").string() + " " + c.args);
        // Non-fatal checks let the remaining rows run after one fails.
        EXPECT_EQ(r.status, 2) << c.label << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.label << ": " << r.output;
    }
}

// A level that cannot be built is the run's message, not what follows from it (a start-up scene
// left without a level to play).
TEST_F(Runner, AFaultInALevelIncludedDuringPlayIsTheMessage) {
    // The test damages a level, so it works on a full copy of the assets and leaves the shared
    // ones untouched.
    const fs::path assets = dir / "assets";
    fs::copy(SCENTSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
    // The first level's map, cut off in the middle.
    const fs::path level = assets / "levels" / "Level01.tmj";
    // Opening a missing file for writing would create it, and the test would then cut a file that
    // the game never reads.
    ASSERT_TRUE(fs::exists(level));
    std::string text;
    {
        // The inner block closes the reader before the same file is opened for writing.
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The temporary stream is flushed and closed at the end of this statement, so the cut file is
    // complete on disk before the binary starts.
    std::ofstream(level, std::ios::trunc) << text.substr(0, text.size() / 2);
    RunResult r = run("--headless --autoplay --levels 1 --assets " + assets.string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(r.status, 2) << r.output;
    // The last message is the one judged, as earlier ones may be log lines. The check is fatal
    // because substr with npos as its start would throw.
    ASSERT_NE(r.output.rfind("scentstack: "), std::string::npos) << r.output;
    const std::string last = r.output.substr(r.output.rfind("scentstack: "));
    EXPECT_NE(last.find(level.string() + ":"), std::string::npos) << last;
    EXPECT_EQ(last.find("has no LevelManager"), std::string::npos) << last;
}

// Every number on the command line is checked before the run, with a message that says what is
// wrong in words (no unreadable bounds), and exit status 2.
TEST_F(Runner, BadNumbersAreRefusedPlainly) {
    // The large rows sit at the edges of 64-bit types: 18446744073709551616 is one more than the
    // largest unsigned value.
    const BadRun cases[] = {
        {"negative frames", "--frames -4", "scentstack: --frames: -4 is below 1\n"},
        {"zero frames", "--frames 0", "scentstack: --frames: 0 is below 1\n"},
        {"frames past their type", "--frames 99999999999999999999",
         "scentstack: --frames: 99999999999999999999 is too large (at most 9223372036854775807)\n"},
        {"fractional frames", "--frames 2.5", "scentstack: --frames: \"2.5\" is not a whole number\n"},
        {"seconds not a number", "--seconds nan", "scentstack: --seconds: \"nan\" is not a number of seconds\n"},
        {"zero seconds", "--seconds 0", "scentstack: --seconds: 0 is not above 0\n"},
        {"negative seconds", "--seconds -2.5", "scentstack: --seconds: -2.5 is not above 0\n"},
        {"endless seconds", "--seconds inf", "scentstack: --seconds: inf is too large\n"},
        {"fps not a number", "--fps abc", "scentstack: --fps: \"abc\" is not a number\n"},
        {"fps out of range", "--fps 5000", "scentstack: --fps: 5000 is too large (at most 1000)\n"},
        {"seed below its type", "--seed -1", "scentstack: --seed: -1 is below 0\n"},
        {"seed past its type", "--seed 18446744073709551616",
         "scentstack: --seed: 18446744073709551616 is too large (at most 18446744073709551615)\n"},
    };
    for (const auto& c : cases) {
        RunResult r = run("--headless --data-dir " + (dir / "d").string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.label << ": " << r.output;
        // Equality with the whole output also fails on any extra line, such as a second error or a
        // run summary.
        EXPECT_EQ(r.output, c.message) << c.label;
    }
}

TEST_F(Runner, ADumpThatCannotBeWrittenIsRefusedBeforeTheRun) {
    // SetUp has already made dir, so the second row names a real folder, while "no/such" is never
    // created.
    const BadRun cases[] = {
        {"missing folder", "--dump-state " + (dir / "no" / "such" / "out.json").string(),
         "scentstack: --dump-state: the folder \"" + (dir / "no" / "such").string() + "\" does not exist\n"},
        {"a folder in place of a file", "--dump-state " + dir.string(),
         "scentstack: --dump-state: \"" + dir.string() + "\" is a folder; give a file name\n"},
    };
    for (const auto& c : cases) {
        RunResult r = run("--headless --frames 1 --data-dir " + (dir / "d").string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.label << ": " << r.output;
        EXPECT_EQ(r.output, c.message) << c.label << ": nothing else is printed, so nothing ran";
    }
    // Both rows share this data folder, so one check after the loop covers them both.
    EXPECT_FALSE(fs::exists(dir / "d")) << "the run never started, so no data folder was made";
}

TEST_F(Runner, HelpListsTheOptions) {
    RunResult r = run("--help");
    EXPECT_EQ(r.status, 0);
    // A sample rather than the full set: --autoplay, --levels and --assets, used above, are not
    // looked for.
    for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--fps", "--dump-state", "--data-dir", "--seed", "--input", "--size"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

} // namespace
