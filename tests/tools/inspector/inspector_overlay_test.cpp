// The inspector's overlay on SDL's off-screen driver: F1 shows and hides it, it draws over the
// frame only when shown, and the game binary opens it with --inspect for a screenshot.
#include "tools/inspector/inspector_overlay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <SDL.h>

#include "platform/gfx/png_file.h"
#include "platform/gfx/render_fixture.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace {

using tools::inspector::InspectorOverlay;

// The event starts zeroed, so the fields not set here, such as the modifier keys, are empty. A
// repeat stands for the further key-down events that arrive while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InspectorOverlayTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the scene or the window.
        if (IsSkipped()) return;
        camera({0.0f, 2.0f, -10.0f});
        platform::core::SceneObject& parent = scene().createObject("Parent");
        scene().createObject("Child", &parent);
        std::string error;
        overlay = InspectorOverlay::create(engine, *s_window, error);
        // A failure here is fatal in SetUp, which keeps the test body from running with a null
        // overlay.
        ASSERT_TRUE(overlay) << error;
    }

    // The frame with the overlay drawn over it, as the window runner draws it.
    platform::gfx::Image overlaidFrame() {
        // The order matters: the overlay goes on top of the finished frame, and the pixels are
        // read only after both are drawn.
        s_renderer->render(engine, kScreen);
        overlay->draw(engine, kScreen);
        return platform::gfx::Renderer::readPixels(kScreen);
    }

    std::unique_ptr<InspectorOverlay> overlay;
};

TEST_F(InspectorOverlayTest, F1TogglesTheOverlayAndTheGameNeverSeesIt) {
    EXPECT_FALSE(overlay->visible());
    const SDL_Event n = key(SDL_KEYDOWN, SDLK_n);
    EXPECT_FALSE(overlay->takeEvent(n)) << "hidden, the overlay takes nothing but F1";
    EXPECT_TRUE(overlay->takeEvent(key(SDL_KEYDOWN, SDLK_F1)));
    EXPECT_TRUE(overlay->visible());
    EXPECT_TRUE(overlay->takeEvent(key(SDL_KEYDOWN, SDLK_F1, true))) << "a held key repeats without toggling";
    // The release belongs to the overlay as well; otherwise the game would see a key go up that
    // never went down.
    EXPECT_TRUE(overlay->takeEvent(key(SDL_KEYUP, SDLK_F1)));
    EXPECT_TRUE(overlay->visible());
    // Draws the panel once while it is visible, so the next check is made with its widgets in
    // place and not before the first drawing.
    overlaidFrame();
    EXPECT_FALSE(overlay->takeEvent(n)) << "no edit box has the focus: the game keeps its keys";
    EXPECT_TRUE(overlay->takeEvent(key(SDL_KEYDOWN, SDLK_F1)));
    EXPECT_FALSE(overlay->visible());
}

TEST_F(InspectorOverlayTest, TheWindowHandsItsEventsToTheOverlayFirst) {
    using platform::input::KeyCode;
    platform::input::InputState state;
    const auto poll = [&](std::initializer_list<SDL_Event> events) {
        // Copies each event because the list's elements are const and SDL_PushEvent takes a
        // pointer to a mutable one. SDL copies the event into its queue, so the local may go away
        // afterwards.
        for (SDL_Event e : events) SDL_PushEvent(&e);
        state.beginFrame();
        s_window->pollEvents(state);
    };
    // Both keys arrive in the same poll, which shows that events are taken one by one and not a
    // whole frame at a time.
    poll({key(SDL_KEYDOWN, SDLK_F1), key(SDL_KEYDOWN, SDLK_n)});
    EXPECT_TRUE(overlay->visible());
    EXPECT_FALSE(state.keyPressedThisFrame(KeyCode::F1)) << "F1 is the overlay's";
    EXPECT_TRUE(state.keyPressedThisFrame(KeyCode::N)) << "other keys go on to the game";

    // The window outlives the overlay, so a hook left behind would call into a destroyed object at
    // the next poll.
    overlay.reset();
    poll({key(SDL_KEYDOWN, SDLK_F2)});
    EXPECT_TRUE(state.keyPressedThisFrame(KeyCode::F2)) << "the overlay gone, its hook went with it";
}

TEST_F(InspectorOverlayTest, ItDrawsOverTheFrameOnlyWhenShown) {
    const platform::gfx::Image plain = frame();
    EXPECT_EQ(overlaidFrame().rgba, plain.rgba) << "hidden, it draws nothing";

    // The selection is made while the overlay is hidden and must still be there once it is shown
    // and drawn.
    ASSERT_TRUE(overlay->selectPath("#Parent/Child"));
    overlay->setVisible(true);
    const platform::gfx::Image shown = overlaidFrame();
    // Its panel: ImGui's dark window near the top left, over the camera's grey background.
    int changed = 0;
    // The area is 280 pixels wide and 260 high, 72,800 in all, and more than 36,400 of them must
    // differ. Three bytes are compared for each pixel, which leaves out alpha.
    for (int y = 40; y < 300; ++y)
        for (int x = 20; x < 300; ++x)
            if (std::memcmp(shown.at(x, y), plain.at(x, y), 3) != 0) ++changed;
    EXPECT_GT(changed, 260 * 280 / 2);
    const uint8_t* inside = shown.at(kScreen.x / 2, 200);
    const uint8_t* outside = shown.at(kScreen.x / 2, kScreen.y - 10);
    EXPECT_EQ(std::memcmp(outside, plain.at(kScreen.x / 2, kScreen.y - 10), 3), 0) << "below the panel the scene shows";
    EXPECT_NE(std::memcmp(inside, plain.at(kScreen.x / 2, 200), 3), 0);
    EXPECT_EQ(overlay->model().selectedPath(), "#Parent/Child");
}

using BinaryRun = test_support::CommandRun;

BinaryRun runBinary(const std::string& args) {
    // Errors are merged into the output, so the tests can search for warnings there. The command
    // passes through a shell, so arguments have to be quoted for it.
    return test_support::runCommand("SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 " + std::string(SCENTSTACK_BINARY) +
                                    " " + args + " 2>&1");
}

TEST(InspectorRun, InspectOpensTheOverlayInTheShotOnTheObjectAsked) {
    test_support::TempDir dir("inspect");
    const std::string scene = std::string(SCENTSTACK_TEST_DATA) + "/render/shot.json";
    const std::string common = "--scene " + scene + " --frames 3 --data-dir " + (dir.path() / "d").string();
    const auto plainPng = dir.path() / "plain.png";
    const auto shotPng = dir.path() / "inspect.png";
    const BinaryRun plain = runBinary(common + " --screenshot " + plainPng.string());
    // Status 2 alone is not enough to skip, as the program also returns it for options that do not
    // go together. The message has to name the screenshot as well.
    if (plain.status == 2 && plain.output.find("--screenshot:") != std::string::npos)
        GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << plain.output;
    ASSERT_EQ(plain.status, 0) << plain.output;
    // The path is in quotes because the shell would take a word that starts with "#" for a
    // comment.
    const BinaryRun shot = runBinary(common + " --inspect '#Bottle/Liquid' --screenshot " + shotPng.string());
    ASSERT_EQ(shot.status, 0) << shot.output;
    EXPECT_EQ(shot.output.find("inspector"), std::string::npos) << "no warning: " << shot.output;

    platform::gfx::Image a, b;
    std::string error;
    ASSERT_TRUE(platform::gfx::readPng(plainPng, a, error)) << error;
    ASSERT_TRUE(platform::gfx::readPng(shotPng, b, error)) << error;
    // Equal sizes are required first, so that the same coordinates mean the same place in both
    // pictures.
    ASSERT_EQ(a.size, b.size);
    EXPECT_NE(std::memcmp(a.at(100, 200), b.at(100, 200), 3), 0) << "the panel covers the top left";
    EXPECT_EQ(std::memcmp(a.at(270, 950), b.at(270, 950), 3), 0) << "the bottom of the scene shows as before";

    // A path that leads nowhere is only a warning and the run still succeeds, while asking for the
    // inspector without a window, as below, is refused with status 2.
    const BinaryRun missing = runBinary(common + " --inspect '#Nowhere' --screenshot " + shotPng.string());
    EXPECT_EQ(missing.status, 0) << missing.output;
    EXPECT_NE(missing.output.find("--inspect: no object at \"#Nowhere\""), std::string::npos) << missing.output;
    const BinaryRun headless = runBinary(common + " --headless --inspect");
    EXPECT_EQ(headless.status, 2);
    EXPECT_NE(headless.output.find("--inspect shows the inspector in the window"), std::string::npos) << headless.output;
}

} // namespace
