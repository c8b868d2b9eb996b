// What each kind of tween writes: world moves (all axes or x alone), local scale, rotation to
// Euler angles, turns about an axis that add to other turning, material colour through the
// renderer's own copy, plain values; and the easing curves applied to all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/rotation.h"
#include "platform/scene/mesh_renderer.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

using platform::scene::MeshRenderer;

// Heading about the up axis in degrees: 0 looking along +z, 90 along +x.
float yawOf(const SceneObject& o) {
    // Turns the forward vector and measures its heading in the ground plane. The result lies
    // between -180 and 180, so a heading of 315 reads as -45.
    glm::vec3 f = o.transform().rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// std::remainder brings the difference into -180 to 180, so angles a full turn apart count as
// equal: -45 against 315 gives 0.
float angleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

TEST_F(TweenTest, MoveReachesAWorldPositionWhateverTheParent) {
    SceneObject& parent = object("Platform", {10, 0, 0});
    // The parent's turn, scale and offset make local and world coordinates differ, so a tween that
    // wrote the target as a local position would miss. The bottle starts at the parent's place,
    // (10, 0, 0), which puts the halfway point at (5, 0, 2.5).
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(glm::vec3(2.0f));
    SceneObject& bottle = engine.scene().createObject("Bottle", &parent);
    tweens.move(bottle, {0, 0, 5}, 0.5f);

    frames(2, kCoarseStep);
    EXPECT_NEAR(glm::distance(bottle.transform().position(), glm::vec3(5, 0, 2.5f)), 0.0f, 1e-4f) << "halfway in world space";
    frames(2, kCoarseStep);
    EXPECT_NEAR(glm::distance(bottle.transform().position(), glm::vec3(0, 0, 5)), 0.0f, 1e-4f);
}

TEST_F(TweenTest, MoveXLeavesYAndZToWhoeverElseMovesThem) {
    SceneObject& player = object("Player_Hand", {0, 2, 0});
    auto& run = player.add<UpdateAction>();
    // Adds 28 units a second, which makes 28 after the eight steps of 0.125 s. A tween that wrote
    // back a whole position remembered from its start would wipe this movement out.
    run.action = [](UpdateAction& self) { self.transform().translate({0, 0, 28.0f * self.engine().time().frameTime()}); };
    tweens.moveX(player, 4.0f, 1.0f);

    frames(8, kCoarseStep);
    EXPECT_EQ(player.transform().position().x, 4.0f);
    EXPECT_EQ(player.transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(player.transform().position().z, 28.0f) << "the run forward went on throughout";
}

TEST_F(TweenTest, ScaleTweensTheLocalScale) {
    SceneObject& parent = object("Parent");
    parent.transform().setLocalScale(glm::vec3(2.0f));
    SceneObject& child = engine.scene().createObject("PerfumeObject", &parent);
    tweens.scale(child, {0.23f, 0.37f, 0.2f}, 0.25f);
    frames(2, kCoarseStep);
    EXPECT_EQ(child.transform().localScale(), glm::vec3(0.23f, 0.37f, 0.2f));
    // The target is local: 0.37 under a parent scaled by 2 gives 0.74 in the world.
    EXPECT_NEAR(child.transform().lossyScale().y, 0.74f, 1e-6f);
}

TEST_F(TweenTest, RotateTurnsToEulerAnglesTheShorterWayAndLandsExactly) {
    SceneObject& customer = object("Customer");
    customer.transform().setEulerAngles({0, 90, 0});
    tweens.rotate(customer, {0, 0, 0}, 1.0f);
    frames(4, kCoarseStep);
    EXPECT_NEAR(yawOf(customer), 45.0f, 1e-3f);
    frames(4, kCoarseStep);
    // Compared without tolerance: the last step must set the target rotation itself, not an
    // interpolated one close to it.
    EXPECT_EQ(customer.transform().rotation(), platform::core::quatFromEuler({0, 0, 0}));

    SceneObject& other = object("Other");
    other.transform().setEulerAngles({0, 350, 0});
    tweens.rotate(other, {0, 10, 0}, 1.0f);
    frames(4, kCoarseStep);
    // From 350 to 10 is 20 degrees forwards or 340 backwards, so halfway is 0 on the short way and
    // 180 on the long one. The gap is used because the heading may read as slightly below or above
    // 0.
    EXPECT_LT(angleGap(yawOf(other), 0.0f), 1e-3f) << "through 0, not the long way through 180";
}

TEST_F(TweenTest, RotateAroundAnAxisAddsToASpinRunningAtTheSameTime) {
    // The finish's hand platform spins every frame while a tween turns it a further 45 degrees.
    SceneObject& platform = object("hand_platform");
    auto& spin = platform.add<UpdateAction>();
    spin.action = [](UpdateAction& self) {
        Transform& t = self.transform();
        // Builds on the rotation it finds, so the spin keeps whatever the tween added. The tween
        // must do likewise and add its share per frame instead of setting an absolute angle.
        t.setLocalRotation(t.localRotation() * quatFromAxisAngle({0, 1, 0}, 90.0f * self.engine().time().frameTime()));
    };
    int completed = 0;
    tweens.rotateAround(platform, {0, 1, 0}, 45.0f, 0.5f).onComplete([&] { ++completed; });

    frames(8, kCoarseStep); // 1 s of spin: 90 degrees
    EXPECT_EQ(completed, 1);
    // 90 degrees of spin plus 45 from the tween, which ended halfway through the second.
    EXPECT_LT(angleGap(yawOf(platform), 135.0f), 1e-3f);

    // Two turns at once both count, and a ping-pong turn gives its degrees back.
    tweens.rotateAround(platform, {0, 1, 0}, 45.0f, 0.5f);
    tweens.rotateAround(platform, {0, 1, 0}, 45.0f, 0.25f);
    // Turns 30 degrees out and back, so it must add nothing to the final sum.
    tweens.rotateAround(platform, {0, 1, 0}, 30.0f, 0.25f).pingPong(1);
    frames(8, kCoarseStep);
    // From 135, another second of spin adds 90 and the two tweens add 45 each, which makes 315.
    EXPECT_LT(angleGap(yawOf(platform), 135.0f + 90.0f + 90.0f), 1e-3f);
}

TEST_F(TweenTest, RotateAroundTurnsAboutTheObjectsOwnAxis) {
    SceneObject& o = object("Tilted");
    // Tilting by 90 degrees about x lays the object's own up axis flat, so a turn about the
    // world's up axis would give a different result.
    o.transform().setEulerAngles({90, 0, 0});
    const glm::vec3 upBefore = o.transform().up();
    const glm::vec3 rightBefore = o.transform().right();
    // With a duration of zero the whole quarter turn is due in the first frame.
    tweens.rotateAround(o, {0, 1, 0}, 90.0f, 0.0f);
    frames(1);
    EXPECT_NEAR(glm::distance(o.transform().up(), upBefore), 0.0f, 1e-5f) << "its own up axis stays put";
    EXPECT_NEAR(glm::distance(o.transform().forward(), rightBefore), 0.0f, 1e-5f)
        << "a quarter turn about its own up brings its forward to where its right was";
}

TEST_F(TweenTest, RotateAroundAZeroAxisIsReportedAndEnds) {
    SceneObject& o = object("Platform");
    int completed = 0;
    tweens.rotateAround(o, {0, 0, 0}, 45.0f, 0.1f).onComplete([&] { ++completed; });
    // Ten frames of 1/60 s outlast the 0.1 s duration, so a tween that had merely gone on would
    // have called onComplete by now. The count of 1 below shows that the warning is not repeated
    // in later frames.
    frames(10);
    EXPECT_EQ(o.transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(warningsContaining("rotate-about-axis tween on \"Platform\": the axis is (0, 0, 0)"), 1);
}

TEST_F(TweenTest, ColourTweensTheRenderersOwnCopyAndLeavesTheSharedMaterialAlone) {
    Material zoneMaterial;
    zoneMaterial.name = "Zone";
    zoneMaterial.baseColor = Color{1, 0, 0, 1};
    // Both renderers share this one asset, so a tween that wrote to it directly would recolour the
    // twin too.
    auto red = std::make_shared<const Material>(zoneMaterial);
    SceneObject& zone = object("Zone1");
    SceneObject& twin = object("Zone2");
    auto& renderer = zone.add<MeshRenderer>();
    auto& twinRenderer = twin.add<MeshRenderer>();
    renderer.setSharedMaterial(AssetRef<Material>(red, "Zone"));
    twinRenderer.setSharedMaterial(AssetRef<Material>(red, "Zone"));

    tweens.color(zone, Color{1, 1, 1, 1}, 0.5f);
    frames(2, kCoarseStep);
    EXPECT_TRUE(renderer.hasInstanceMaterial());
    // Halfway from red to white: red stays at 1, while green and blue have risen from 0 to 0.5.
    EXPECT_EQ(renderer.color(), (Color{1, 0.5f, 0.5f, 1}));
    frames(2, kCoarseStep);
    EXPECT_EQ(renderer.color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(red->baseColor, (Color{1, 0, 0, 1})) << "the shared asset is untouched";
    EXPECT_EQ(twinRenderer.color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(twinRenderer.hasInstanceMaterial());
}

TEST_F(TweenTest, AColourTweenWithoutARendererIsReportedAndEnds) {
    SceneObject& o = object("Bare");
    int completed = 0;
    tweens.color(o, Color{1, 1, 1, 1}, 0.35f).pingPong(-1).onComplete([&] { ++completed; });
    // Five frames are about 0.08 s, well short of 0.35 s, so the tween cannot have ended by
    // running out of time.
    frames(5);
    EXPECT_FALSE(tweens.isTweening(o));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(warningsContaining("colour tween on \"Bare\": the object has no MeshRenderer"), 1);
}

TEST_F(TweenTest, AValueTweenHandsEachValueToItsUpdateCallbackAndEndsExactly) {
    std::vector<float> values;
    int completed = 0;
    tweens.value(0.0f, 0.4f, 0.5f).onUpdate([&](float v) { values.push_back(v); }).onComplete([&] { ++completed; });
    // 40 frames are about 0.67 s, enough to finish the 0.5 s tween, which takes about 30 of them.
    frames(40);
    ASSERT_GE(values.size(), 30u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Exact, because the final call must hand over the end value itself and not the last
    // interpolated one.
    EXPECT_EQ(values.back(), 0.4f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, OtherTweensReportTheirEasedProgressToTheUpdateCallback) {
    SceneObject& o = object("Mover");
    std::vector<float> progress;
    tweens.move(o, {0, 8, 0}, 0.5f).onUpdate([&](float p) { progress.push_back(p); });
    frames(4, kCoarseStep);
    // The callback receives the progress, not the position: after the first step y is 2, but the
    // value passed is 0.25.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

class TweenEasingTest : public TweenTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(TweenEasingTest, TheCurveShapesTheTweensProgress) {
    SceneObject& o = object("Mover");
    tweens.moveX(o, 10.0f, 1.0f).ease(GetParam());
    for (int k = 1; k <= 8; ++k) {
        frames(1, kCoarseStep);
        // Each step is an exact eighth of the duration, so the tween's progress can be compared
        // with ease() at k / 8 without rounding in the time.
        EXPECT_NEAR(o.transform().position().x, 10.0f * ease(GetParam(), k / 8.0f), 1e-5f)
            << easeName(GetParam()) << " at " << k / 8.0f;
    }
    EXPECT_EQ(o.transform().position().x, 10.0f) << "every curve lands exactly";
}

// The curve's name serves as the test's name, which works because the names consist of letters
// alone.
INSTANTIATE_TEST_SUITE_P(EveryCurveTheGameUses, TweenEasingTest,
                         ::testing::Values(Ease::Linear, Ease::InBounce, Ease::InOutBounce, Ease::OutCubic, Ease::OutQuart,
                                           Ease::OutExpo, Ease::InOutSine),
                         [](const auto& info) { return std::string(easeName(info.param)); });

TEST_F(TweenTest, ATweenWithNoEasingNamedIsLinear) {
    SceneObject& o = object("Mover");
    tweens.moveX(o, 10.0f, 1.0f);
    frames(2, kCoarseStep);
    // Two of the eight steps give a progress of 0.25, and a linear curve turns that into 10 * 0.25
    // = 2.5 exactly.
    EXPECT_EQ(o.transform().position().x, 2.5f);
}

} // namespace
} // namespace tween_test
