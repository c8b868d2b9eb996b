// A run held between frames, as a browser's animation-frame loop drives it: started once, stepped
// frame by frame until it says it is over, then finished with the summary line and the status.
// The run, not the loop, decides when it ends, whether its frames want pacing, and at what rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string smallScene() { return std::string(SCENTSTACK_TEST_DATA) + "/runner/small.json"; }

class GameRunTest : public ::testing::Test {
protected:
    // Starts a run from these arguments (after the program name), with a data folder of its own.
    std::unique_ptr<app::GameRun> start(std::vector<std::string> args, int& exitCode) {
        args.insert(args.begin(), "scentstack");
        args.push_back("--data-dir");
        args.push_back((dir.path() / "data").string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return app::GameRun::start(static_cast<int>(args.size()), argv.data(), {}, exitCode);
    }
    // Finishes the run and returns its summary line, parsed.
    static nlohmann::json finish(app::GameRun& run, int& status) {
        ::testing::internal::CaptureStdout();
        status = run.finish();
        const std::string out = ::testing::internal::GetCapturedStdout();
        return nlohmann::json::parse(out, nullptr, false);
    }
    // Steps until the run says it is over; the number of steps taken.
    static int stepToTheEnd(app::GameRun& run, double realSeconds = 0.0, int limit = 1000) {
        int steps = 0;
        while (steps < limit) {
            ++steps;
            if (!run.step(realSeconds)) break;
        }
        return steps;
    }

    test_support::TempDir dir{"game-run"};
};

TEST_F(GameRunTest, AHeadlessRunStepsToItsBoundThenStopsAndSumsUp) {
    int code = -1;
    auto run = start({"--headless", "--scene", smallScene(), "--frames", "3"}, code);
    ASSERT_TRUE(run);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(run->paced()) << "a headless run steps as fast as it goes";
    EXPECT_TRUE(run->step());
    EXPECT_TRUE(run->step());
    EXPECT_FALSE(run->step()) << "the third frame is the last";
    EXPECT_EQ(run->frames(), 3);
    EXPECT_FALSE(run->step()) << "a run that is over runs no more frames";
    EXPECT_EQ(run->frames(), 3);
    int status = -1;
    const nlohmann::json summary = finish(*run, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(summary.value("frames", -1), 3) << summary;
    EXPECT_EQ(summary.value("scene", ""), "Small") << summary;
}

TEST_F(GameRunTest, WhatEndsARunBeforeItsFirstFrameGivesTheExitStatus) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        int status;
    };
    const fs::path script = dir.path() / "drag.input";
    std::ofstream(script) << "";
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0},
        {"an unknown option", {"--headless", "--no-such-option"}, 2},
        {"two drivers of the pointer", {"--headless", "--autoplay", "--input", script.string()}, 2},
        {"a scene that is not there", {"--headless", "--scene", (dir.path() / "none.json").string()}, 2},
    };
    for (const Case& c : cases) {
        int code = -1;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        auto run = start(c.args, code);
        ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(run) << c.label;
        EXPECT_EQ(code, c.status) << c.label;
        if (c.status == 2) {
            EXPECT_NE(err.find("scentstack"), std::string::npos) << c.label << ": says why";
        }
    }
}

// Windowed runs on SDL's off-screen driver, as the window tests run everywhere.
class WindowedGameRunTest : public GameRunTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        // Silence, without touching the audio of the tests that run after these.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_audioDriver = old;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (m_audioDriver) ::setenv("SDL_AUDIODRIVER", m_audioDriver->c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }
    std::optional<std::string> m_audioDriver;
};

TEST_F(WindowedGameRunTest, ARealTimeRunIsPacedAndTakesEachStepsRealTimeAsItsFrameTime) {
    int code = -1;
    auto run = start({"--scene", smallScene(), "--seconds", "1"}, code);
    if (!run && code == 2) GTEST_SKIP() << "no window or GL context on this machine";
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->paced());
    EXPECT_GE(run->frameRate(), 1) << "the project's target rate";
    EXPECT_EQ(stepToTheEnd(*run, 0.25), 4) << "four quarter-second frames reach one second of game time";
    int status = -1;
    EXPECT_EQ(finish(*run, status).value("frames", -1), 4);
    EXPECT_EQ(status, 0);
}

TEST_F(WindowedGameRunTest, AFixedStepRunIsPacedAtItsOwnRateWhateverTheRealTime) {
    int code = -1;
    auto run = start({"--scene", smallScene(), "--autoplay", "--fps", "30", "--seconds", "1"}, code);
    if (!run && code == 2) GTEST_SKIP() << "no window or GL context on this machine";
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->paced());
    EXPECT_EQ(run->frameRate(), 30);
    EXPECT_EQ(stepToTheEnd(*run, 0.25), 30) << "one second at 30 steps a second, the real time ignored";
}

TEST_F(WindowedGameRunTest, AScreenshotRunStepsUnpacedToItsShotAndWritesIt) {
    const fs::path shot = dir.path() / "shot.png";
    int code = -1;
    auto run = start({"--scene", smallScene(), "--screenshot", shot.string(), "--frames", "5"}, code);
    if (!run && code == 2) GTEST_SKIP() << "no window or GL context on this machine";
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->paced()) << "a shot is made as fast as it goes";
    EXPECT_EQ(stepToTheEnd(*run), 5);
    EXPECT_TRUE(fs::exists(shot));
    int status = -1;
    EXPECT_EQ(finish(*run, status).value("frames", -1), 5);
    EXPECT_EQ(status, 0);

    // A shot that cannot be written (its folder went away during the run) fails the run, with no
    // summary.
    const fs::path gone = dir.path() / "gone";
    fs::create_directories(gone);
    auto bad = start({"--scene", smallScene(), "--screenshot", (gone / "x.png").string(), "--frames", "1"}, code);
    ASSERT_TRUE(bad);
    fs::remove_all(gone);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(bad->step());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scentstack:"), std::string::npos) << err;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(bad->finish(), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

} // namespace
