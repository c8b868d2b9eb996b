// The culling volume of a camera: boxes in view, straddling a side or reaching in from behind
// count as seen; boxes wholly beyond one side, behind the camera or past the far clip do not.
#include "platform/gfx/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/scene/camera.h"

namespace {

using platform::gfx::Frustum;

constexpr glm::ivec2 kScreen{540, 960};

// The engine's own camera at the origin looking along +z (fov 60, clip 0.3 to 100).
Frustum cameraFrustum(platform::core::Engine& engine) {
    auto& c = engine.scene().createObject("Camera").add<platform::scene::Camera>();
    c.farClip = 100.0f;
    return Frustum(c.viewProjection(kScreen));
}

TEST(Frustum, BoxesInsideOrTouchingTheViewAreSeenAndOnlyBoxesWhollyOutsideAreNot) {
    platform::core::Engine engine;
    engine.log().setEcho(false);
    const Frustum f = cameraFrustum(engine);
    // At depth 10.5 (the far side of the boxes at 10) the view reaches tan(30 deg) * 10.5 = 6.06
    // up and down from the axis and 9 / 16 of that, 3.41, to each side.
    struct Case {
        const char* what;
        glm::vec3 centre, half;
        bool seen;
    } cases[] = {
        {"in front", {0, 0, 10}, glm::vec3(0.5f), true},
        {"straddling the right side", {3.6f, 0, 10}, glm::vec3(0.5f), true},
        {"just past the right side", {4.0f, 0, 10}, glm::vec3(0.5f), false},
        {"past the left side", {-4.2f, 0, 10}, glm::vec3(0.5f), false},
        {"straddling the top", {0, 6.1f, 10}, glm::vec3(0.5f), true},
        {"under the bottom", {0, -7.0f, 10}, glm::vec3(0.5f), false},
        {"behind the camera", {0, 0, -2}, glm::vec3(0.5f), false},
        {"around the camera", {0, 0, 0}, glm::vec3(0.5f), true},
        {"a long floor from behind into view", {0, -1, -30}, {5, 0.5f, 40}, true},
        {"past the far clip", {0, 0, 101}, glm::vec3(0.5f), false},
        {"across the far clip", {0, 0, 100.2f}, glm::vec3(0.5f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.sees(c.centre, c.half), c.seen) << c.what;
}

TEST(Frustum, AModelsRotationScaleAndShearAreCarriedIntoTheTestedBox) {
    platform::core::Engine engine;
    engine.log().setEcho(false);
    const Frustum f = cameraFrustum(engine);
    const glm::vec3 unit(0.5f);
    // A unit box 6 to the right at depth 10 is out of view; stretched 8 times along x, or
    // turned so that its stretched axis points at the view, it reaches in.
    const glm::mat4 right = glm::translate(glm::mat4(1.0f), {6, 0, 10});
    EXPECT_FALSE(f.sees(right, glm::vec3(0.0f), unit));
    EXPECT_TRUE(f.sees(glm::scale(right, {8, 1, 1}), glm::vec3(0.0f), unit));
    const glm::mat4 turned = glm::scale(glm::rotate(right, glm::radians(90.0f), {0, 1, 0}), {1, 1, 8});
    EXPECT_TRUE(f.sees(turned, glm::vec3(0.0f), unit));
    EXPECT_FALSE(f.sees(glm::rotate(right, glm::radians(90.0f), {0, 1, 0}), glm::vec3(0.0f), unit));
    // A shear that slides the box's top towards the view axis.
    glm::mat4 sheared = right;
    sheared[1][0] = -8.0f; // x -= 8 y
    EXPECT_TRUE(f.sees(sheared, glm::vec3(0.0f), unit));
    // The mesh's own centre is carried too: a box centred off the object's origin.
    EXPECT_TRUE(f.sees(right, {-5, 0, 0}, unit));
}

} // namespace
