// The screenshot taker drawn for real on the off-screen driver: files of exactly each size in a
// folder per size, one set number per key press that continues through the stored settings, and
// the camera always given back, even when a file cannot be written.
#include "render/pipeline_fixture.h"

#include <filesystem>
#include <memory>
#include <string>

#include "kit/constants/player_pref_constants.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/png_file.h"
#include "platform/input/input_service.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_texture.h"
#include "platform/storage/settings_service.h"
#include "support/temp_dir.h"
#include "tools/screenshot_taker.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;
using platform::input::KeyCode;
using Reusable::Constants::PlayerPrefConstants;

class ScreenshotTakerTest : public PipelineTest {
protected:
    ScreenshotTakerTest()
        : settings(engine.addService<platform::storage::SettingsService>(dir.path(), engine.log())),
          input(engine.addService<platform::input::InputService>()) {}

    // The main camera (red background) and the taker with `sizes`; its first frame has run.
    ScreenshotTaker& taker(std::vector<glm::vec2> sizes, int stored = -1) {
        // Written before the taker exists, because it reads its starting number in its first
        // frame. The default of -1 leaves the setting absent, whereas 0 is really stored, so the
        // two cases can be told apart.
        if (stored >= 0) PlayerPrefConstants::SS_COUNT_KEY.write(settings.settings(), stored);
        SceneObject& cam = camera({0, 0, -10});
        cam.get<platform::scene::Camera>()->backgroundColor = {1, 0, 0, 1};
        auto& t = scene().createObject("ScreenshotTaker").add<ScreenshotTaker>();
        t.ssKey = KeyCode::F12;
        t.Resolutions = std::move(sizes);
        // The key and the sizes are set before this frame, the first in which the taker runs.
        frames(1);
        return t;
    }
    void press(KeyCode key = KeyCode::F12) {
        // Each beginFrame opens a new input frame, so the key counts as newly pressed in just the
        // one frame that runs. Letting it go afterwards makes the next call a fresh press.
        input.state().beginFrame();
        input.state().keyDown(key);
        frames(1);
        input.state().beginFrame();
        input.state().keyUp(key);
    }
    // Presses the key and runs until the set is done (at most a second).
    void takeSet(ScreenshotTaker& t) {
        press();
        // The limit of 60 frames turns a set that never ends into a failed test instead of an
        // endless loop.
        for (int i = 0; i < 60 && t.takingSet(); ++i) frames(1);
        // A fatal check leaves only this helper; the calling test carries on with its next line.
        ASSERT_FALSE(t.takingSet());
    }
    fs::path shot(const std::string& size, int number) const {
        // Size "64x96" and number 1 give Screenshots/64x96/1.png inside the test's folder.
        return dir.path() / "Screenshots" / size / (std::to_string(number) + ".png");
    }
    glm::ivec2 sizeOf(const fs::path& file) {
        platform::gfx::Image image;
        std::string error;
        // A file that is absent or unreadable gives 0 by 0, which equals none of the expected
        // sizes.
        if (!platform::gfx::readPng(file, image, error)) return {0, 0};
        return image.size;
    }
    int logCount(std::string_view fragment) {
        int n = 0;
        // Adds one for each line that contains the fragment, however often it occurs within that
        // line.
        for (const auto& line : engine.log().lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    // What the stored settings file holds, read afresh as a new launch would.
    int savedSetNumber() {
        // A log of its own keeps the second service's messages out of the engine's log, whose
        // lines the tests count.
        platform::core::Log quiet;
        quiet.setEcho(false);
        // A second service on the same folder sees only what has reached the file, so a number
        // that is merely held in memory does not pass.
        platform::storage::SettingsService reread(dir.path(), quiet);
        return PlayerPrefConstants::SS_COUNT_KEY.read(reread.settings());
    }
    // Needs a main camera in the scene, so call taker() first.
    const platform::scene::Camera& mainCamera() { return *platform::scene::Camera::main(scene()); }

    // Must stay above the two services: members are initialised in the order of declaration, and
    // the settings service is given this folder's path.
    test_support::TempDir dir{"shots"};
    platform::storage::SettingsService& settings;
    platform::input::InputService& input;
};

TEST_F(ScreenshotTakerTest, WritesEachSizeExactlyIntoItsFolderUnderOneSetNumber) {
    ScreenshotTaker& t = taker({{64, 96}, {640.5f, 960.5f}, {30, 20}});
    EXPECT_EQ(savedSetNumber(), 1) << "the first run stores the number it starts from";
    takeSet(t);
    EXPECT_EQ(sizeOf(shot("64x96", 1)), glm::ivec2(64, 96));
    EXPECT_EQ(sizeOf(shot("640x960", 1)), glm::ivec2(640, 960)) << "fractions are cut off, in the size and the folder";
    EXPECT_EQ(sizeOf(shot("30x20", 1)), glm::ivec2(30, 20));
    EXPECT_EQ(logCount("Saved Screenshot"), 3);
    EXPECT_EQ(t.setNumber(), 2);
    EXPECT_EQ(savedSetNumber(), 2) << "the next number is saved with the stored settings at once";
    EXPECT_EQ(mainCamera().targetTexture, nullptr) << "the camera draws to the screen again";

    // The shot is the camera's picture: its red background, top row first.
    platform::gfx::Image image;
    std::string error;
    ASSERT_TRUE(platform::gfx::readPng(shot("64x96", 1), image, error)) << error;
    // Loose bounds instead of exactly 255 and 0 leave room for small rounding differences in
    // drawing.
    EXPECT_GT(image.at(0, 0)[0], 240);
    EXPECT_LT(image.at(0, 0)[1], 20);

    takeSet(t);
    EXPECT_TRUE(fs::exists(shot("64x96", 2))) << "the next press makes set 2";
    EXPECT_EQ(savedSetNumber(), 3);
}

TEST_F(ScreenshotTakerTest, ContinuesFromTheStoredNumberAndTakesAStoredZeroAsAbsent) {
    {
        ScreenshotTaker& t = taker({{16, 16}}, 7);
        takeSet(t);
        EXPECT_TRUE(fs::exists(shot("16x16", 7)));
        EXPECT_EQ(savedSetNumber(), 8);
        // With the first taker gone, only the second one answers the key below. The reference ends
        // with this block, so it cannot be used after the object is destroyed.
        engine.destroy(t.object());
        frames(1);
    }
    // The stored 0 overwrites the 8 saved above. The number starts again from 1, which shows that
    // 0 is treated like a setting that was never written.
    ScreenshotTaker& t = taker({{16, 16}}, 0);
    EXPECT_EQ(t.setNumber(), 1);
    takeSet(t);
    EXPECT_TRUE(fs::exists(shot("16x16", 1)));
    EXPECT_EQ(savedSetNumber(), 2);
}

TEST_F(ScreenshotTakerTest, TwoQuickPressesTakeOneSet) {
    ScreenshotTaker& t = taker({{16, 16}, {24, 24}});
    press();
    // Comes one frame after the first press, while the set of two sizes is still being taken. It
    // has to be dropped and not queued, or a set 2 would appear in the loop below.
    press();
    for (int i = 0; i < 60 && t.takingSet(); ++i) frames(1);
    EXPECT_TRUE(fs::exists(shot("16x16", 1)));
    EXPECT_TRUE(fs::exists(shot("24x24", 1)));
    EXPECT_FALSE(fs::exists(shot("16x16", 2)));
    EXPECT_EQ(logCount("Saved Screenshot"), 2);
    EXPECT_EQ(savedSetNumber(), 2);
}

TEST_F(ScreenshotTakerTest, AnEmptyListMakesOnlyTheFolderAndStillAdvancesTheNumber) {
    ScreenshotTaker& t = taker({});
    takeSet(t);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Screenshots"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "Screenshots"));
    // The number moves from 1 to 2 although no picture was taken.
    EXPECT_EQ(savedSetNumber(), 2);
}

TEST_F(ScreenshotTakerTest, SizesBelowOnePixelAreSkippedWithAWarning) {
    // The width 0.5 is cut off to 0 and the height -3 is negative, which makes two warnings. The
    // valid size comes last, so the test also shows that a skipped size does not end the set.
    ScreenshotTaker& t = taker({{0.5f, 10}, {16, -3}, {16, 16}});
    takeSet(t);
    EXPECT_EQ(logCount("is below one pixel"), 2);
    EXPECT_TRUE(fs::exists(shot("16x16", 1)));
    EXPECT_FALSE(fs::exists(dir.path() / "Screenshots" / "0x10"));
    EXPECT_EQ(mainCamera().targetTexture, nullptr);
}

TEST_F(ScreenshotTakerTest, AFailedWriteWarnsAndStillGivesTheCameraBack) {
    ScreenshotTaker& t = taker({{16, 16}, {24, 24}});
    // A folder where the first file should go: the write fails.
    fs::create_directories(shot("16x16", 1));
    takeSet(t);
    EXPECT_EQ(logCount("the screenshot was not saved"), 1);
    EXPECT_EQ(logCount("Saved Screenshot"), 1) << "only the second size was saved";
    // The failure of the first size does not stop the second one in the same set.
    EXPECT_TRUE(fs::exists(shot("24x24", 1)));
    EXPECT_EQ(mainCamera().targetTexture, nullptr) << "the camera draws to the screen again";
    // One more frame shows that nothing left over from the set gives the camera a texture again.
    frames(1);
    EXPECT_EQ(mainCamera().targetTexture, nullptr);
}

TEST_F(ScreenshotTakerTest, CapturesItsOwnCameraNotTheFirstCameraToFinish) {
    // Another camera that draws into a texture of its own, before the main camera.
    SceneObject& other = scene().createObject("MinimapCamera");
    auto& minimap = other.add<platform::scene::Camera>();
    minimap.backgroundColor = {0, 1, 0, 1};
    // The lower depth puts this camera ahead of the main one, so a taker that accepted the first
    // finished picture would save green.
    minimap.depth = -5;
    minimap.targetTexture = std::make_shared<platform::scene::RenderTexture>(glm::ivec2(16, 16), 16);
    ScreenshotTaker& t = taker({{16, 16}});
    takeSet(t);
    platform::gfx::Image image;
    std::string error;
    ASSERT_TRUE(platform::gfx::readPng(shot("16x16", 1), image, error)) << error;
    EXPECT_GT(image.at(8, 8)[0], 240) << "the main camera's red, not the other camera's green";
    EXPECT_LT(image.at(8, 8)[1], 20);
    EXPECT_NE(minimap.targetTexture, nullptr) << "the other camera keeps its texture";
}

TEST_F(ScreenshotTakerTest, WithNothingRenderingItWarnsAndWritesNothing) {
    // Done before the taker is created, so no frame it lives through is drawn. The set must still
    // come to an end, which takeSet checks, instead of waiting for a picture that never arrives.
    pipeline.detachRenderer();
    ScreenshotTaker& t = taker({{16, 16}});
    takeSet(t);
    EXPECT_EQ(logCount("nothing renders in this run"), 1);
    EXPECT_FALSE(fs::exists(shot("16x16", 1)));
    EXPECT_EQ(mainCamera().targetTexture, nullptr);
    // Restores the fixture before it is torn down. The line is reached even if takeSet fails,
    // since its fatal check returns only from the helper.
    pipeline.attachRenderer();
}

} // namespace
} // namespace render_test
