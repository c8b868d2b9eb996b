/*
 * Checks that a camera's matrices, its screen and viewport conversions, the choice of the main
 * camera, loading from data and the warnings about bad settings hold together. CameraTest owns an
 * engine and makes cameras in its scene, and CameraKindTest repeats the geometry checks for
 * perspective and orthographic projection. Points go from world to screen and back by pixel and
 * depth, with +z ahead and the screen's origin at the bottom left. The matrix tests divide by w
 * themselves and compare with OpenGL's clip cube. The data test builds its own engine, because it
 * needs an asset source to load from.
 */
#include "platform/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/rotation.h"
#include "support/memory_asset_source.h"

namespace {

using platform::core::Engine;
using platform::core::SceneObject;
using platform::scene::Camera;

// Width and height differ, with an aspect of 0.5625, so swapping them anywhere shows up in the
// results.
constexpr glm::ivec2 kPortrait{540, 960};
// Half of kPortrait, kept in step by hand: changing one means changing the other.
constexpr glm::vec2 kPortraitCentre{270.0f, 480.0f};

::testing::AssertionResult near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    // The tolerance applies to each axis separately, not to the distance. A NaN compares false and
    // so counts as a failure.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Applies the perspective divide that the graphics hardware would do. Under perspective w is the
// depth, so p must not lie at depth 0.
glm::vec3 ndcOf(const glm::mat4& m, glm::vec3 p) {
    const glm::vec4 clip = m * glm::vec4(p, 1.0f);
    return glm::vec3(clip) / clip.w;
}

class CameraTest : public ::testing::Test {
protected:
    // Silences the echo while the log still records its lines, which the settings test searches.
    CameraTest() { engine.log().setEcho(false); }

    // Tests hold on to the returned reference while they create more cameras, so it must stay
    // valid as the scene grows. Names may repeat.
    Camera& camera(const std::string& name, glm::vec3 position = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
        SceneObject& o = engine.scene().createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.add<Camera>();
    }

    Engine engine;
};

// Both kinds of projection must agree on what lies left, right, above and below.
class CameraKindTest : public CameraTest, public ::testing::WithParamInterface<bool> {
protected:
    Camera& placed(glm::vec3 position, glm::vec3 euler) {
        Camera& c = camera("Camera", position, euler);
        c.orthographic = GetParam();
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Projections, CameraKindTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

TEST_P(CameraKindTest, OffsetsFromTheCentreLineLandOnTheMatchingSideOfTheScreen) {
    Camera& cam = placed({2, 3, -10}, {0, 0, 0});
    // Without rotation the view runs along +z, so this point lies 10 units straight ahead and must
    // hit the centre pixel at depth 10.
    const glm::vec3 ahead = glm::vec3(2, 3, -10) + glm::vec3(0, 0, 10);
    const glm::vec3 centre = cam.worldToScreen(ahead, kPortrait);
    EXPECT_NEAR(centre.x, kPortraitCentre.x, 1e-3f);
    EXPECT_NEAR(centre.y, kPortraitCentre.y, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << "z is the depth in front of the camera";

    // Only the side is checked, by a margin of one pixel, because the two projections scale a
    // sideways unit differently.
    const glm::vec3 right = cam.worldToScreen(ahead + glm::vec3(1, 0, 0), kPortrait);
    EXPECT_GT(right.x, kPortraitCentre.x + 1.0f);
    EXPECT_NEAR(right.y, kPortraitCentre.y, 1e-3f);
    const glm::vec3 left = cam.worldToScreen(ahead + glm::vec3(-1, 0, 0), kPortrait);
    EXPECT_LT(left.x, kPortraitCentre.x - 1.0f);
    const glm::vec3 up = cam.worldToScreen(ahead + glm::vec3(0, 1, 0), kPortrait);
    EXPECT_GT(up.y, kPortraitCentre.y + 1.0f) << "screen y grows upwards";
    EXPECT_NEAR(up.x, kPortraitCentre.x, 1e-3f);
}

TEST_P(CameraKindTest, ATurnedCameraSeesAlongItsOwnAxes) {
    // A quarter turn about y takes the view direction from +z to +x; the camera's right is then -z.
    const glm::vec3 position{5, 1, 0};
    Camera& cam = placed(position, {0, 90, 0});
    EXPECT_TRUE(near(cam.screenToWorld(kPortraitCentre, 10.0f, kPortrait), position + glm::vec3(10, 0, 0), 1e-4f));
    EXPECT_GT(cam.worldToScreen(position + glm::vec3(10, 0, -1), kPortrait).x, kPortraitCentre.x + 1.0f);
    EXPECT_LT(cam.worldToScreen(position + glm::vec3(10, 0, 1), kPortrait).x, kPortraitCentre.x - 1.0f);
    // A negative depth is how a caller can tell that a point lies behind the camera.
    EXPECT_LT(cam.worldToScreen(position + glm::vec3(-10, 0, 0), kPortrait).z, 0.0f) << "behind the camera";
}

TEST_P(CameraKindTest, ScreenToWorldAndBackReturnsTheSamePixelAndDepth) {
    // Turned about all three axes, so an error in rotation order or sign cannot hide behind a zero
    // angle.
    Camera& cam = placed({-4, 12, 30}, {35, 200, 10});
    const struct {
        glm::vec2 pixel;
        float depth;
    } cases[] = {
        {{270, 480}, 5.0f}, {{0, 0}, 1.0f}, {{540, 960}, 50.0f}, {{12.5f, 900}, 0.5f}, {{400, 33}, 250.0f},
    };
    const glm::vec3 forward = cam.transform().forward();
    for (const auto& c : cases) {
        const glm::vec3 world = cam.screenToWorld(c.pixel, c.depth, kPortrait);
        // Depth is measured along the view direction, not as straight-line distance, which is
        // longer for a perspective corner pixel. The tolerance grows with it: 0.005 at depth 5 and
        // 0.25 at depth 250.
        EXPECT_NEAR(glm::dot(world - cam.transform().position(), forward), c.depth, 1e-3f * c.depth)
            << "the point lies `depth` along the view direction";
        const glm::vec3 back = cam.worldToScreen(world, kPortrait);
        // Pixel and depth are compared together, so the 0.02 is in pixels for x and y and in world
        // units for z.
        EXPECT_TRUE(near(back, glm::vec3(c.pixel, c.depth), 0.02f)) << "pixel " << c.pixel.x << ", " << c.pixel.y;
    }
}

TEST_F(CameraTest, PerspectiveMatricesProduceOpenGlClipSpaceWithAVerticalFieldOfView) {
    Camera& cam = camera("Camera");
    cam.fieldOfView = 60.0f;
    cam.nearClip = 0.5f;
    cam.farClip = 200.0f;
    // The camera stands unturned at the origin, so the world points below can be read directly as
    // right, up and ahead.
    const glm::mat4 vp = cam.viewProjection(kPortrait);
    const float aspect = 540.0f / 960.0f;
    // The 60 degree field of view is split evenly about the centre line: 10 * tan(30 degrees) is
    // about 5.77 units up to the top edge at depth 10.
    const float halfHeightAt10 = 10.0f * std::tan(glm::radians(30.0f));

    EXPECT_NEAR(ndcOf(vp, {0, 0, 0.5f}).z, -1.0f, 1e-4f) << "near plane";
    EXPECT_NEAR(ndcOf(vp, {0, 0, 200.0f}).z, 1.0f, 1e-4f) << "far plane";
    EXPECT_NEAR(ndcOf(vp, {0, halfHeightAt10, 10}).y, 1.0f, 1e-4f) << "top edge at half the field of view";
    // The field of view is vertical and the width follows from the aspect: 5.77 * 0.5625 is about
    // 3.25 units to the right edge.
    EXPECT_NEAR(ndcOf(vp, {halfHeightAt10 * aspect, 0, 10}).x, 1.0f, 1e-4f) << "right edge";
    EXPECT_NEAR((vp * glm::vec4(3, 1, 10, 1)).w, 10.0f, 1e-4f) << "w is the depth in front of the camera";
    EXPECT_TRUE(near(cam.screenToWorld({100, 700}, 0.0f, kPortrait), glm::vec3(0.0f), 1e-5f))
        << "every pixel at depth 0 is the camera's own position";
}

TEST_F(CameraTest, OrthographicMatricesProduceOpenGlClipSpaceOfTheGivenSize) {
    Camera& cam = camera("Camera", {0, 0, 0});
    cam.orthographic = true;
    // Half the height of the view: 5 means y runs from -5 to 5, and x to 5 * 540 / 960 = 2.8125 on
    // either side.
    cam.orthographicSize = 5.0f;
    cam.nearClip = 0.3f;
    cam.farClip = 100.0f;
    const glm::mat4 vp = cam.viewProjection(kPortrait);
    EXPECT_NEAR(ndcOf(vp, {0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ndcOf(vp, {0, 0, 100.0f}).z, 1.0f, 1e-4f);
    EXPECT_NEAR(ndcOf(vp, {0, 5, 40}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(ndcOf(vp, {5.0f * 540 / 960, -5, 40}).x, 1.0f, 1e-5f);
    EXPECT_NEAR(ndcOf(vp, {5.0f * 540 / 960, -5, 40}).y, -1.0f, 1e-5f);
}

TEST_F(CameraTest, OrthographicDragAcrossTheScreenSpansTheViewWidthInWorldUnits) {
    Camera& cam = camera("Camera", {3, 8, -20}, {30, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5.0f;
    // At depth 0 an orthographic camera still gives each pixel its own point, on the plane through
    // the camera. Under perspective they would all collapse into the camera's position.
    const glm::vec3 from = cam.screenToWorld({0, 480}, 0.0f, kPortrait);
    const glm::vec3 to = cam.screenToWorld({540, 480}, 0.0f, kPortrait);
    // The view is twice the size high and that times the aspect wide: 2 * 5 * 0.5625 = 5.625
    // units.
    EXPECT_NEAR(glm::length(to - from), 2.0f * 5.0f * 540.0f / 960.0f, 1e-4f);
    EXPECT_TRUE(near(to - from, glm::vec3(5.625f, 0, 0), 1e-4f)) << "a pitched camera still drags along world x";
    const glm::vec3 top = cam.screenToWorld({270, 960}, 0.0f, kPortrait);
    const glm::vec3 bottom = cam.screenToWorld({270, 0}, 0.0f, kPortrait);
    EXPECT_NEAR(glm::length(top - bottom), 10.0f, 1e-4f);
}

TEST_F(CameraTest, ViewportRunsFromBottomLeftToTopRight) {
    // For example 135 / 540 = 0.25 and 720 / 960 = 0.75. The last case lies outside the screen and
    // must come out as -0.1 and 1.1, so nothing is clamped.
    const struct {
        glm::vec2 pixel, viewport;
    } cases[] = {{{0, 0}, {0, 0}}, {{540, 960}, {1, 1}}, {{135, 720}, {0.25f, 0.75f}}, {{-54, 1056}, {-0.1f, 1.1f}}};
    for (const auto& c : cases) {
        const glm::vec2 v = Camera::screenToViewport(c.pixel, kPortrait);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-6f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-6f);
        // The same table is run backwards, so the two conversions must undo each other.
        const glm::vec2 p = Camera::viewportToScreen(c.viewport, kPortrait);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(p.y, c.pixel.y, 1e-3f);
    }
    EXPECT_TRUE(std::isfinite(Camera::screenToViewport({10, 10}, {0, 0}).x)) << "an empty screen never divides by zero";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(engine.scene()), nullptr);

    // Each of the three cameras made before Wanted misses one condition: the tag, being enabled,
    // or an active object. Being first, any of them would be returned if its condition were
    // overlooked.
    camera("Untagged");
    Camera& disabled = camera("DisabledCamera");
    disabled.object().setTag("MainCamera");
    disabled.setEnabled(false);
    Camera& onInactive = camera("InactiveObject");
    onInactive.object().setTag("MainCamera");
    onInactive.object().setActive(false);
    Camera& wanted = camera("Wanted");
    wanted.object().setTag("MainCamera");
    Camera& later = camera("Later");
    later.object().setTag("MainCamera");

    EXPECT_EQ(Camera::main(engine.scene()), &wanted);
    wanted.setEnabled(false);
    EXPECT_EQ(Camera::main(engine.scene()), &later);
    // The order of creation decides, not the order of becoming eligible: once active again, this
    // earlier object goes ahead of Later.
    onInactive.object().setActive(true);
    EXPECT_EQ(Camera::main(engine.scene()), &onInactive);
    // No frame runs before the next query, so main() has to pass over an object as soon as its
    // destruction is requested. The reference is not used after this.
    engine.destroy(onInactive.object());
    EXPECT_EQ(Camera::main(engine.scene()), &later) << "an object being destroyed is no longer the main camera";
}

TEST(CameraDataTest, LoadsFromADataFileByItsRegisteredName) {
    // The source is shared with the engine, which lets the test add the scene after the engine is
    // built but before it is loaded.
    auto source = std::make_shared<scentstack_test::MemoryAssetSource>();
    Engine loaded(source);
    loaded.log().setEcho(false);
    auto cameraObject = scentstack_test::objectDesc(
        "cam", "Main Camera",
        {scentstack_test::componentDesc("Camera", {{"orthographic", true}, {"orthographicSize", 7.5}, {"fieldOfView", 40},
                                                   {"nearClip", 0.1}, {"farClip", 500}, {"depth", -1},
                                                   {"backgroundColor", "#336699"}})});
    // The tag belongs to the object and not to the camera component. Without it Camera::main would
    // return null below.
    cameraObject.tag = "MainCamera";
    source->addScene(scentstack_test::makeScene("CameraScene", {cameraObject}));
    loaded.loadScene("CameraScene");

    Camera* cam = Camera::main(loaded.scene());
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.1f);
    EXPECT_FLOAT_EQ(cam->farClip, 500.0f);
    EXPECT_FLOAT_EQ(cam->depth, -1.0f);
    // The last pair of the hex colour is blue: 0x99 is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(cam->backgroundColor.b, 0x99 / 255.0f, 1e-6f);
}

TEST_F(CameraTest, SettingsThatMakeTheViewDegenerateAreReported) {
    Camera& cam = camera("Rig");
    EXPECT_FALSE(engine.log().contains("Camera on")) << "the defaults are sound";
    // Each value is wrong against otherwise default settings. 0 and 180 are the limits themselves,
    // so the allowed ranges exclude them, and 0.2 for farClip relies on the default nearClip being
    // no smaller.
    const struct {
        const char* field;
        nlohmann::json value;
        const char* fault;
    } cases[] = {
        {"nearClip", 0, "nearClip must be above 0"},
        {"farClip", 0.2, "farClip must be beyond nearClip"},
        {"fieldOfView", 180, "fieldOfView must lie between 0 and 180"},
    };
    for (const auto& c : cases) {
        // A new camera for each case keeps an earlier bad value from causing the warning being
        // looked for.
        Camera& fresh = camera("Rig");
        // Cleared after the camera is made and before the edit, so the message found must come
        // from the edit.
        engine.log().clear();
        engine.editField(fresh, c.field, c.value);
        EXPECT_TRUE(engine.log().contains(std::string("Camera on \"Rig\": ") + c.fault)) << c.field;
    }
    engine.log().clear();
    cam.orthographic = true;
    engine.editField(cam, "orthographicSize", 0);
    EXPECT_TRUE(engine.log().contains("orthographicSize must be above 0"));
}

} // namespace
