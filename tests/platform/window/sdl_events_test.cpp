// SDL's events into the input state: top-left window points become bottom-left drawable pixels
// once, here; touches drive touches; the mouse copies SDL makes of touches are ignored.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include "platform/window/sdl_events.h"

namespace {

using namespace platform::window;
using platform::input::InputState;
using platform::input::KeyCode;

// Most tests pass this as both window and drawable size, which makes the scale 1 and leaves the
// flip of y as the one change to a position.
constexpr glm::ivec2 kWindow{540, 960};

TEST(SdlEvents, WindowPointsBecomeBottomLeftPixelsScaledToTheDrawable) {
    EXPECT_EQ(windowToScreen({0, 0}, kWindow, kWindow), glm::vec2(0, 960)) << "the top-left corner";
    EXPECT_EQ(windowToScreen({540, 960}, kWindow, kWindow), glm::vec2(540, 0));
    // The point is flipped in the window and scaled by 2: x is 100 * 2 = 200 and y is (960 - 200)
    // * 2 = 1520.
    EXPECT_EQ(windowToScreen({100, 200}, kWindow, {1080, 1920}), glm::vec2(200, 1520)) << "a high-density drawable";
}

// One InputState carries the whole sequence, so the order matters: the mouse press must still be
// held when the touch copy arrives, and beginFrame() separates the steps whose press and release
// flags are checked.
TEST(SdlEvents, MouseTouchAndKeysReachTheInputState) {
    InputState state;
    state.setTouchDrivesPointer(true);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 60;
    // feedEvent() answers whether the program should quit: false for this press, true for SDL_QUIT
    // at the end of the test.
    EXPECT_FALSE(feedEvent(e, state, kWindow, kWindow));
    EXPECT_TRUE(state.pointerPressedThisFrame());
    EXPECT_EQ(state.pointerPosition(), glm::vec2(100, 900));

    state.beginFrame();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID; // a copy SDL made of a touch
    feedEvent(e, state, kWindow, kWindow);
    EXPECT_TRUE(state.pointerHeld()) << "the touch copy does not release the mouse";
    // The same release again with an ordinary mouse id. It now gets through, so the id alone made
    // the difference.
    e.button.which = 0;
    feedEvent(e, state, kWindow, kWindow);
    EXPECT_TRUE(state.pointerReleasedThisFrame());

    state.beginFrame();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window from its top left, unlike the mouse's
    // points: 0.25 * 540 = 135 across and (1 - 0.25) * 960 = 720 up.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    feedEvent(f, state, kWindow, kWindow);
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).position, glm::vec2(135, 720));
    EXPECT_TRUE(state.pointerPressedThisFrame()) << "the first finger drives the pointer";

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_n;
    feedEvent(k, state, kWindow, kWindow);
    EXPECT_TRUE(state.keyPressedThisFrame(KeyCode::N));

    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_TRUE(feedEvent(q, state, kWindow, kWindow));
}

TEST(SdlEvents, KeysMapToTheEnginesKeyCodes) {
    // Both ends of the letters, digits and function keys are tried, where an off-by-one in a range
    // would show. Caps Lock stands for a key without a code, which must give None.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},         {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Digit0}, {SDLK_9, KeyCode::Digit9},
        {SDLK_F1, KeyCode::F1},       {SDLK_F12, KeyCode::F12},      {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, key] : cases) EXPECT_EQ(keyFromSdl(sdl), key) << sdl;
}

} // namespace

namespace {

using platform::input::PadButton;

TEST(SdlEvents, ControllerButtonsAndTheLeftStickReachThePadState) {
    InputState state;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    feedEvent(e, state, kWindow, kWindow);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    feedEvent(e, state, kWindow, kWindow);
    EXPECT_TRUE(state.padPressedThisFrame(PadButton::A));
    EXPECT_TRUE(state.padHeld(PadButton::Start));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The 16-bit axis reaches one step further down than up (-32768 against 32767), yet each end
    // must give a full deflection of exactly 1.
    axis.caxis.value = -32768;
    feedEvent(axis, state, kWindow, kWindow);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = 32767; // SDL's down
    feedEvent(axis, state, kWindow, kWindow);
    // A full push to the right, sent last: if it were taken for the left stick, x would end at +1
    // instead of -1.
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX; // not the steering stick
    axis.caxis.value = 32767;
    feedEvent(axis, state, kWindow, kWindow);
    EXPECT_EQ(state.padStick(), glm::vec2(-1.0f, -1.0f));

    // Unplugged while held: nothing stays down.
    state.beginFrame();
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    feedEvent(removed, state, kWindow, kWindow);
    EXPECT_FALSE(state.padHeld(PadButton::A));
    EXPECT_TRUE(state.padReleasedThisFrame(PadButton::Start));
    EXPECT_EQ(state.padStick(), glm::vec2(0.0f));
}

TEST(SdlEvents, LosingTheFocusIsReportedForTheFrame) {
    InputState state;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Gain and loss share one event type and differ in this inner code, so a check of the type
    // alone would report a loss here.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    feedEvent(e, state, kWindow, kWindow);
    EXPECT_FALSE(state.focusLostThisFrame());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(feedEvent(e, state, kWindow, kWindow));
    EXPECT_TRUE(state.focusLostThisFrame());
    state.beginFrame();
    EXPECT_FALSE(state.focusLostThisFrame());
}

} // namespace
