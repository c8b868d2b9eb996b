// Rigid bodies move in the physics phase: velocity with gravity added (semi-implicit Euler at the
// frame time), a plain velocity without it, nothing at all when kinematic or switched off.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, GravityAcceleratesItDownwardsFrameByFrame) {
    SceneObject& drop = scene().createObject("Drop");
    drop.transform().setPosition({1, 10, 2});
    RigidBody& rb = drop.add<RigidBody>();
    step(60);
    // v_n = -g n dt; y_n = y_0 - g dt² n (n + 1) / 2 for n = 60 frames of 1/60 s.
    EXPECT_NEAR(rb.velocity.y, -9.81f, 1e-4f);
    EXPECT_NEAR(drop.transform().position().y, 10.0f - 9.81f * 1830.0f / 3600.0f, 1e-3f);
    EXPECT_FLOAT_EQ(drop.transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(drop.transform().position().z, 2.0f);
}

TEST_F(RigidBodyTest, GravityIsATunableSetting) {
    SceneObject& drop = scene().createObject("Drop");
    RigidBody& rb = drop.add<RigidBody>();
    PhysicsSettings moon = world.settings();
    moon.gravity = {0, -1.62f, 0};
    world.setSettings(moon);
    step(30);
    EXPECT_NEAR(rb.velocity.y, -0.81f, 1e-4f);
    EXPECT_EQ(PhysicsSettings{}.gravity, glm::vec3(0, -9.81f, 0));
}

struct BodyCase {
    const char* name;
    bool useGravity, isKinematic, enabled;
    glm::vec3 velocity;
    glm::vec3 endPosition; // after 30 frames of 1/60 s from the origin
    glm::vec3 endVelocity;
};

class RigidBodyCaseTest : public PhysicsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(RigidBodyCaseTest, MovesAsItsFlagsSay) {
    const BodyCase& c = GetParam();
    SceneObject& o = scene().createObject("Body");
    RigidBody& rb = o.add<RigidBody>();
    rb.useGravity = c.useGravity;
    rb.isKinematic = c.isKinematic;
    rb.velocity = c.velocity;
    rb.setEnabled(c.enabled);
    step(30);
    const glm::vec3 p = o.transform().position();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i], c.endPosition[i], 1e-3f) << "axis " << i;
        EXPECT_NEAR(rb.velocity[i], c.endVelocity[i], 1e-4f) << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RigidBodyCaseTest,
    ::testing::Values(BodyCase{"VelocityWithoutGravity", false, false, true, {2, 0, -4}, {1, 0, -2}, {2, 0, -4}},
                      BodyCase{"KinematicStaysPut", true, true, true, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}},
                      BodyCase{"DisabledStaysPut", true, false, false, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, VelocityIsInWorldAxesUnderATurnedParent) {
    SceneObject& carrier = scene().createObject("Carrier");
    carrier.transform().setPosition({0, 0, 100});
    carrier.transform().setLocalEulerAngles({0, 90, 0});
    SceneObject& drop = scene().createObject("Drop", &carrier);
    RigidBody& rb = drop.add<RigidBody>();
    rb.useGravity = false;
    rb.velocity = {0, 0, 6};
    step(10); // a second of a sixth: one unit along world z, not along the parent's turned z
    EXPECT_NEAR(drop.transform().position().z, 101.0f, 1e-3f);
    EXPECT_NEAR(drop.transform().position().x, 0.0f, 1e-3f);
}

} // namespace
} // namespace physics_test
