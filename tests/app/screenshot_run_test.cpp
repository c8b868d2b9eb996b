// `--screenshot` end to end: the real binary on SDL's off-screen driver writes one PNG of the
// window of the asked size, with the scene and the UI where they belong.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "platform/gfx/png_file.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace {

using ShotRun = test_support::CommandRun;
using test_support::runCommand;

// The two variables in front apply to this one process only, and its error stream is folded into
// the output, so a test can search messages and the run's summary in one string.
ShotRun run(const std::string& args) {
    return runCommand("SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 " + std::string(SCENTSTACK_BINARY) + " " + args + " 2>&1");
}

// With no display variables and SDL left to choose, it finds no screen here.
ShotRun runWithoutDisplay(const std::string& args) {
    // Error output is thrown away, so what the no-display tests look for must come on standard
    // output, and no error text can mix with the JSON line parsed there.
    return runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(SCENTSTACK_BINARY) + " " + args +
                   " 2>/dev/null");
}

std::string shotScene() { return std::string(SCENTSTACK_TEST_DATA) + "/render/shot.json"; }

// What the binary says when it has no GL context: the test then has nothing to check.
bool noGl(const ShotRun& r) { return r.status == 2 && r.output.find("--screenshot:") != std::string::npos; }

TEST(ScreenshotRun, WritesOnePngOfTheWindowWithTheSceneAndTheUi) {
    test_support::TempDir dir("shot");
    const auto png = dir.path() / "shot.png";
    const ShotRun r = run("--scene " + shotScene() + " --frames 3 --screenshot " + png.string() + " --data-dir " +
                      (dir.path() / "d").string());
    // The skip comes before the status check, since a machine without the GL context also exits
    // with 2 and would otherwise count as a failure.
    if (noGl(r)) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"frames\":3"), std::string::npos) << r.output;

    platform::gfx::Image image;
    std::string error;
    ASSERT_TRUE(platform::gfx::readPng(png, image, error)) << error;
    // No --size is given, so this is the default window; the pixel positions below hold only for
    // 540 x 960.
    ASSERT_EQ(image.size, glm::ivec2(540, 960));
    // The banner: 900 x 220 reference units, 80 below the top edge, centred; half size on screen.
    const uint8_t* banner = image.at(270 - 200, 40 + 10);
    // At half size the banner spans x 45 to 495 and y 40 to 150, so the sampled point (70, 50)
    // lies just inside its top left corner. The pink has red 232 and green 69.
    EXPECT_GT(banner[0], 200);
    EXPECT_LT(banner[1], 100) << "the banner's pink (#E8457A) at its place near the top";
    // The sky: the camera's background above the track's far end, beside the banner.
    const uint8_t* sky = image.at(10, 300);
    EXPECT_GT(sky[2], 220);
    EXPECT_LT(sky[0], 160) << "the camera's light blue background";
    // The track's light stripe colour (#D9CFC1) low in the middle.
    const uint8_t* track = image.at(270, 800);
    EXPECT_GT(track[0], 150);
    // The stripe colour is 217, 207, 193, so red and blue differ by 24. A sky pixel as checked
    // above has blue over 220 and red under 160, a gap of more than 60, and would fail.
    EXPECT_NEAR(track[0], track[2], 60) << "a greyish track, not the sky";
    // The gold cube at +x shows right of centre, none of its yellow left of it.
    int goldRight = 0, goldLeft = 0;
    for (int y = 300; y < 700; ++y)
        for (int x = 0; x < 540; ++x) {
            const uint8_t* p = image.at(x, y);
            // Gold means strong red and green with little blue: the stripe fails on its blue of
            // 193, the banner's pink on its green of 69. Column 270 itself counts as left.
            if (p[0] > 120 && p[1] > 90 && p[2] < 80) (x > 270 ? goldRight : goldLeft)++;
        }
    EXPECT_GT(goldRight, 500);
    EXPECT_EQ(goldLeft, 0);
}

TEST(ScreenshotRun, TheSizeOptionSetsTheShotsSize) {
    test_support::TempDir dir("shot");
    const auto png = dir.path() / "small.png";
    const ShotRun r = run("--scene " + shotScene() + " --frames 1 --size 270x480 --screenshot " + png.string() + " --data-dir " +
                      (dir.path() / "d").string());
    if (noGl(r)) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    platform::gfx::Image image;
    std::string error;
    ASSERT_TRUE(platform::gfx::readPng(png, image, error)) << error;
    EXPECT_EQ(image.size, glm::ivec2(270, 480));
}

TEST(ScreenshotRun, AShotIsTheSameOnEveryRunWithAnInputScript) {
    test_support::TempDir dir("shot");
    const auto script = dir.path() / "drag.input";
    {
        std::FILE* f = std::fopen(script.string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0 down 270 300\n5 move 400 300\n10 up 400 300\n", f);
        // Closing flushes the script to disk before the binary is started to read it.
        std::fclose(f);
    }
    std::vector<uint8_t> pixels[2];
    for (int i = 0; i < 2; ++i) {
        const auto png = dir.path() / ("run" + std::to_string(i) + ".png");
        // Both runs use the same data folder, so the second starts with whatever the first left
        // there; only the picture's name differs.
        const ShotRun r = run("--scene " + shotScene() + " --frames 20 --input " + script.string() + " --screenshot " +
                              png.string() + " --data-dir " + (dir.path() / "d").string());
        if (noGl(r)) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << r.output;
        ASSERT_EQ(r.status, 0) << r.output;
        platform::gfx::Image image;
        std::string error;
        ASSERT_TRUE(platform::gfx::readPng(png, image, error)) << error;
        pixels[i] = image.rgba;
    }
    EXPECT_EQ(pixels[0], pixels[1]) << "a fixed step: the same frame, byte for byte";
}

TEST(ScreenshotRun, BadScreenshotRequestsAreRefusedBeforeTheRun) {
    test_support::TempDir dir("shot");
    const std::string data = " --data-dir " + (dir.path() / "d").string();
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--headless --screenshot " + (dir.path() / "a.png").string(), "--screenshot draws the window; leave out --headless"},
        {"--screenshot " + (dir.path() / "missing" / "a.png").string(), "--screenshot: the folder"},
        {"--screenshot " + dir.path().string(), "is a folder"},
    };
    for (const Case& c : cases) {
        const ShotRun r = run(c.args + data);
        // Status 2 is also what a missing GL context gives, so the message checked next is what
        // tells a refused request apart. EXPECT lets the remaining cases run after one fails.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(ScreenshotRun, WithNoDisplayThePlainRunSaysSoOnOneLineAndPlaysHeadless) {
    test_support::TempDir dir("shot");
    const ShotRun r = runWithoutDisplay("--scene " + shotScene() + " --frames 2 --data-dir " + (dir.path() / "d").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string& out = r.output;
    const auto firstLine = out.substr(0, out.find('\n'));
    EXPECT_NE(firstLine.find("no display"), std::string::npos) << out;
    EXPECT_NE(firstLine.find("playing headless"), std::string::npos) << out;
    EXPECT_NE(out.find("\"frames\":2"), std::string::npos) << out;
}

TEST(ScreenshotRun, WithNoDisplayAPlainStartPlaysThreeLevelsThroughTheScreens) {
    test_support::TempDir dir("plain");
    const ShotRun r = runWithoutDisplay("--data-dir " + (dir.path() / "d").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string& out = r.output;
    const auto firstLine = out.substr(0, out.find('\n'));
    EXPECT_NE(firstLine.find("under autoplay, three levels"), std::string::npos) << out;
    // Cuts out the last line: for "a\nb\n" last is 2, start is 1 and the parse gets "b\n". With a
    // single line rfind gives npos, and adding 1 wraps to 0, so the whole text is parsed.
    const size_t last = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', last);
    // With exceptions off, bad JSON yields a discarded value, which is not an object, so the next
    // check stops the test and shows the output.
    const auto summary = nlohmann::json::parse(out.substr(start + 1), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << out;
    EXPECT_EQ(summary["levels"].size(), 3u) << out;
    EXPECT_EQ(summary["result"], "won") << out;
    EXPECT_EQ(summary["savedLevel"], 4) << out;
}

} // namespace
