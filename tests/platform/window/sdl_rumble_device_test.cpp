// The SDL rumble device with no controller plugged in: it refuses quietly and does not scan for
// one on every request.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/window/sdl_rumble_device.h"

namespace {

TEST(SdlRumble, WithoutAControllerItRefusesQuietly) {
    platform::window::SdlRumbleDevice device;
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a joystick is connected to this machine";
    EXPECT_FALSE(device.rumble(1.0f, 1.0f, 100));
    EXPECT_FALSE(device.rumble(1.0f, 1.0f, 100)) << "asked again within the look interval";
    const double t = device.now();
    EXPECT_GE(device.now(), t) << "a steady clock";
}

} // namespace
