// The liquid level and the animator pose: the matrices the renderer draws their meshes with,
// worked out from the fill object's scale and the animator's flag, and both loaded from data.
#include "platform/scene/component_data_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/scene/animator.h"
#include "platform/scene/animator_pose.h"
#include "platform/scene/liquid_level.h"

namespace scene_data_test {
namespace {

using platform::scene::AnimatorPose;
using platform::scene::LiquidLevel;

// The w of 1 lets the matrix's translation take effect. There is no divide by w, which is right
// for these model matrices but not for a projection.
glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

class LiquidLevelTest : public ComponentDataTest {
protected:
    // Runs after the members below are built, so the three objects already exist. The bottle's
    // scale of 5 and x of 3 reappear in the expected positions.
    void SetUp() override {
        bottle.transform().setLocalPosition({3, 0, 0});
        bottle.transform().setLocalScale(glm::vec3(5.0f));
        fillObject.transform().setLocalPosition({0, 0.03f, 0});
        fillObject.transform().setLocalScale({0.23f, 0.05f, 0.2f});
        level = &liquid.add<LiquidLevel>();
    }
    // Declaration order matters here: each object names the one above it as its parent, giving
    // Bottle, PerfumeObject, Liquid.
    SceneObject& bottle = engine.scene().createObject("Bottle");
    SceneObject& fillObject = engine.scene().createObject("PerfumeObject", &bottle);
    SceneObject& liquid = engine.scene().createObject("Liquid", &fillObject);
    LiquidLevel* level = nullptr;
};

TEST_F(LiquidLevelTest, TheFillIsWhereTheFillObjectsHeightStandsBetweenEmptyAndFull) {
    // The fill is (scaleY - 0.05) / (0.37 - 0.05) with the default limits, so 0.21 gives 0.16 /
    // 0.32 = 0.5 and 0.1 gives 0.15625. The last two cases lie outside the range and are held to 0
    // and 1.
    const struct {
        float scaleY, fill;
    } cases[] = {{0.05f, 0.0f}, {0.37f, 1.0f}, {0.21f, 0.5f}, {0.1f, 0.15625f}, {0.0f, 0.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        fillObject.transform().setLocalScale({0.23f, c.scaleY, 0.2f});
        EXPECT_NEAR(level->fill(), c.fill, 1e-5f) << c.scaleY;
    }
    level->fullScale = level->emptyScale;
    EXPECT_EQ(level->fill(), 0.0f) << "no range, no division by zero";
}

TEST_F(LiquidLevelTest, TheLiquidGrowsFromItsBaseWithTheFillObjectsScaleLeftOut) {
    fillObject.transform().setLocalScale({0.23f, 0.37f, 0.2f});
    glm::mat4 m = level->drawMatrix();
    // Full: the mesh as it is, placed by the bottle (x5) and the fill object's position only.
    EXPECT_NEAR(glm::distance(apply(m, {0.12f, 0.08f, 0}), glm::vec3(3 + 0.6f, 5 * (0.03f + 0.08f), 0)), 0.0f, 1e-4f);
    fillObject.transform().setLocalScale({0.23f, 0.21f, 0.2f});
    m = level->drawMatrix();
    // The mesh's bottom is at -0.025 and the fill object at 0.03, so the base lies at 5 * 0.005 =
    // 0.025 whatever the fill.
    const float base = 5 * (0.03f - 0.025f);
    EXPECT_NEAR(apply(m, {0, -0.025f, 0}).y, base, 1e-4f) << "the bottom stays put";
    // The mesh is 0.105 high, from -0.025 to 0.08. Half of that times 5 is 0.2625 above the base.
    EXPECT_NEAR(apply(m, {0, 0.08f, 0}).y, base + 5 * 0.105f * 0.5f, 1e-4f) << "half full, half as high";
    // Tilting the liquid inside the fill object still carries it.
    liquid.transform().setLocalEulerAngles({0, 0, 90});
    // The mesh is shortened before it is turned: its top falls from 0.08 to 0.0275, and the
    // quarter turn takes +y to -x, giving 3 - 5 * 0.0275 = 2.8625.
    EXPECT_NEAR(apply(level->drawMatrix(), {0, 0.08f, 0}).x, 3 - 5 * (0.08f + 0.025f) * 0.5f + 5 * 0.025f, 1e-3f);
}

TEST_F(LiquidLevelTest, APoseAppliesOnlyWhileItsAnimatorsFlagHolds) {
    SceneObject& hand = engine.scene().createObject("Hand");
    auto& animator = hand.add<platform::scene::Animator>();
    animator.parameters.push_back({"isStolen", false, false});
    SceneObject& finger = engine.scene().createObject("Finger", &hand);
    finger.transform().setLocalPosition({0, 1, 0});
    // The pose's parameter is left at its default, which has to be "isStolen", the one flag this
    // animator has.
    auto& pose = finger.add<AnimatorPose>();
    pose.blendTime = 0; // at once: no frames run here
    pose.offset = {0, -0.5f, 0};
    pose.rotation = {0, 0, 90};
    pose.scale = {1, 0.5f, 1};
    EXPECT_EQ(pose.source(), &animator) << "found on an ancestor";
    EXPECT_FALSE(pose.posed());
    EXPECT_EQ(pose.drawMatrix(), finger.transform().localToWorld());
    animator.setBool("isStolen", true);
    ASSERT_TRUE(pose.posed());
    // The order is scale, turn, offset, then the finger's own transform: (0, 1, 0) becomes (0,
    // 0.5, 0), then (-0.5, 0, 0), then (-0.5, -0.5, 0), and the finger's height of 1 makes it
    // (-0.5, 0.5, 0).
    const glm::vec3 tip = apply(pose.drawMatrix(), {0, 1, 0});
    EXPECT_NEAR(tip.x, -0.5f, 1e-4f) << "turned a quarter about z, its length halved";
    EXPECT_NEAR(tip.y, 0.5f, 1e-4f) << "and lowered";
    // isStolen is still true at this point, so the pose must end because the name it asks for is
    // unknown.
    pose.parameter = "isRunning"; // not on the animator
    EXPECT_FALSE(pose.posed());
}

TEST_F(LiquidLevelTest, APoseBlendsInAndOutOverItsBlendTime) {
    SceneObject& hand = engine.scene().createObject("Hand");
    auto& animator = hand.add<platform::scene::Animator>();
    animator.parameters.push_back({"isStolen", false, false});
    SceneObject& finger = engine.scene().createObject("Finger", &hand);
    auto& pose = finger.add<AnimatorPose>();
    pose.offset = {0, -1, 0};
    // At 60 frames a second 0.2 s is 12 frames, so the 6 frames below bring the weight to 0.5.
    pose.blendTime = 0.2f;
    auto stepFrames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.runFixedFrame(60.0);
    };
    stepFrames(1);
    EXPECT_EQ(pose.weight(), 0.0f);
    animator.setBool("isStolen", true);
    stepFrames(6);
    EXPECT_NEAR(pose.weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(apply(pose.drawMatrix(), glm::vec3(0)).y, -0.5f, 1e-4f) << "half way down";
    // Now 16 frames in all, more than the 12 needed. Without a stop at 1 the weight would reach
    // 1.33, and the 12 frames back would not bring it to 0.
    stepFrames(10);
    EXPECT_FLOAT_EQ(pose.weight(), 1.0f) << "and no further";
    animator.setBool("isStolen", false);
    stepFrames(12);
    EXPECT_FLOAT_EQ(pose.weight(), 0.0f);
    // Compared exactly: once blended out, the pose must leave no trace in the matrix.
    EXPECT_EQ(pose.drawMatrix(), finger.transform().localToWorld());
}

TEST_F(LiquidLevelTest, BothLoadFromDataFiles) {
    SceneObject& o = loadOne("LiquidLevel", {{"emptyScale", 0.1}, {"fullScale", 0.5}, {"baseHeight", 0}});
    EXPECT_FLOAT_EQ(o.get<LiquidLevel>()->fullScale, 0.5f);
    // This scene is also called "Data" and also holds a "Thing", so the load must yield the new
    // object. o is not used after it.
    SceneObject& p = loadOne("AnimatorPose", {{"parameter", "isStolen"}, {"rotation", {10, 0, 0}}, {"offset", {0, 1, 0}}});
    EXPECT_EQ(p.get<AnimatorPose>()->rotation, glm::vec3(10, 0, 0));
    // Text where a vector belongs must stop the load. loadFault gives an empty string on success,
    // so any message will do.
    EXPECT_NE(loadFault("AnimatorPose", {{"rotation", "sideways"}}), "");
}

} // namespace
} // namespace scene_data_test
