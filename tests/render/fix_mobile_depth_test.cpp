// FixMobileDepth asks its camera for a depth texture and keeps whatever else the camera asked for.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/scene/camera.h"
#include "render/fix_mobile_depth.h"

namespace {

using platform::scene::DepthTextureMode;

// The flags are a bit mask, so the result must be the union: a camera that already has Depth is
// unchanged, and one with DepthNormals ends with both bits.
TEST(FixMobileDepth, OrsTheDepthFlagIntoTheCameraKeepingItsOtherFlags) {
    const struct {
        int before, after;
    } cases[] = {
        {DepthTextureMode::None, DepthTextureMode::Depth},
        {DepthTextureMode::Depth, DepthTextureMode::Depth},
        {DepthTextureMode::DepthNormals, DepthTextureMode::Depth | DepthTextureMode::DepthNormals},
        {DepthTextureMode::DepthNormals | DepthTextureMode::MotionVectors,
         DepthTextureMode::Depth | DepthTextureMode::DepthNormals | DepthTextureMode::MotionVectors},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so no camera or flag carries over from the case before.
        platform::core::Engine engine;
        engine.log().setEcho(false);
        auto& o = engine.scene().createObject("Camera");
        auto& camera = o.add<platform::scene::Camera>();
        // Set before FixMobileDepth is added, because no frame runs between the add and the check:
        // the flags are merged while the component is being added.
        camera.depthTextureMode = c.before;
        o.add<FixMobileDepth>();
        EXPECT_EQ(camera.depthTextureMode, c.after) << "flags before: " << c.before;
    }
}

TEST(FixMobileDepth, WarnsWithoutACameraOnItsObject) {
    platform::core::Engine engine;
    engine.log().setEcho(false);
    engine.scene().createObject("Empty").add<FixMobileDepth>();
    // Stops the test here on an empty log, since back() on an empty container is undefined.
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().text.find("no Camera"), std::string::npos);
}

} // namespace
