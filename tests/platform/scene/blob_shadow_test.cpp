// The blob shadow's darkness over the height of its object above the ground.
#include <gtest/gtest.h>

#include "platform/scene/blob_shadow.h"

namespace {

TEST(BlobShadow, DarkestOnTheGroundFadingToNothingAtTheFadeHeight) {
    platform::scene::BlobShadow s;
    s.opacity = 0.4f;
    s.fadeHeight = 4.0f;
    const struct {
        float height, expected;
    } cases[] = {{0.0f, 0.4f}, {2.0f, 0.2f}, {4.0f, 0.0f}, {9.0f, 0.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(s.opacityAt(c.height), c.expected) << c.height;
    s.opacity = 3.0f;
    EXPECT_FLOAT_EQ(s.opacityAt(0.0f), 1.0f) << "opacity is held to 0..1";
    s.fadeHeight = 0.0f;
    EXPECT_FLOAT_EQ(s.opacityAt(0.0f), 0.0f) << "no fade range: no shadow (and no division by zero)";
}

} // namespace
