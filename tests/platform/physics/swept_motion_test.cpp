// Motion between two steps is swept: a collider that crosses a thin trigger within one long
// frame still begins the contact, whatever moved it. A direct placement (teleport) is not swept:
// it begins only the contacts of where the collider lands.
#include <gmock/gmock.h>

#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SweptMotionTest = PhysicsTest;

struct Motion {
    const char* name;
    // Sets the bottle, starting at z = 10, moving so that it crosses the plane z = 20 within one
    // frame of 1/3 s and never ends a frame near it.
    std::function<void(Scene&, SceneObject& bottle)> setUp;
};
void PrintTo(const Motion& c, std::ostream* os) { *os << c.name; }

class SweptThinTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<Motion> {};

TEST_P(SweptThinTriggerTest, CrossingAThinTriggerWithinOneLongFrameBeginsTheContact) {
    box("Thin", {0, 0, 20}, {20, 20, 0.05f}, true);
    SphereCollider& bottle = ball("Bottle", {0, 0, 10}, 0.3f);
    GetParam().setUp(scene(), bottle.object());
    std::vector<std::string> all;
    for (int i = 0; i < 3; ++i) {
        for (auto& c : contactsOfStep(kLongStep)) all.push_back(c);
        const float z = bottle.transform().position().z;
        EXPECT_GT(std::abs(z - 20.0f), 1.0f) << "a step ended with the bottle at z " << z;
    }
    EXPECT_THAT(all, ElementsAre("Thin:Bottle", "Bottle:Thin"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Movers, SweptThinTriggerTest, ::testing::Values(
    // A sold bottle running on by itself at 40 units per second.
    Motion{"ItsOwnUpdate", [](Scene&, SceneObject& b) { b.add<PhysicsMover>().velocity = {0, 0, 40}; }},
    // A carried bottle moving with the run.
    Motion{"CarriedByItsParent", [](Scene& s, SceneObject& b) {
        SceneObject& run = s.createObject("Run");
        run.add<PhysicsMover>().velocity = {0, 0, 40};
        b.transform().setParent(&run.transform());
    }},
    Motion{"ARigidBodysVelocity", [](Scene&, SceneObject& b) {
        auto& body = b.add<RigidBody>();
        body.useGravity = false;
        body.velocity = {0, 0, 40};
    }},
    // A turntable at z = 17 swings the bottle, 5 units out, a quarter turn per frame: from z = 17
    // to z = 22 in the second step.
    Motion{"SwungByATurningParent", [](Scene& s, SceneObject& b) {
        SceneObject& table = s.createObject("Table");
        table.transform().setPosition({0, 0, 17});
        table.add<PhysicsMover>().turnRate = 270;
        b.transform().setParent(&table.transform());
        b.transform().setLocalPosition({0, 0, -5});
    }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SweptMotionTest, FallingUnderGravityThroughAThinFloorTriggerBeginsTheContact) {
    box("Floor", {0, 0, 0}, {20, 0.05f, 20}, true);
    SphereCollider& drop = ball("Drop", {0, 10, 0}, 0.1f);
    drop.object().add<RigidBody>();
    std::vector<std::string> all;
    for (int i = 0; i < 6; ++i) { // ends at y 8.9, 6.7, 3.5, -0.9, -6.4, -12.9
        for (auto& c : contactsOfStep(kLongStep)) all.push_back(c);
        const float y = drop.transform().position().y;
        EXPECT_GT(std::abs(y), 0.5f) << "a step ended with the drop at y " << y;
    }
    EXPECT_THAT(all, ElementsAre("Floor:Drop", "Drop:Floor"));
}

TEST_F(SweptMotionTest, PassingThroughAndBackInTwoFramesBeginsTwoContacts) {
    box("Thin", {0, 0, 0}, {4, 4, 0.05f}, true);
    SphereCollider& bottle = ball("Bottle", {0, 0, -5}, 0.3f);
    step();
    bottle.transform().setPosition({0, 0, 5});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Thin:Bottle", "Bottle:Thin"));
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    bottle.transform().setPosition({0, 0, -5});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Thin:Bottle", "Bottle:Thin"));
}

TEST_F(SweptMotionTest, MissingTheTriggerSidewaysBeginsNothing) {
    box("Thin", {0, 0, 20}, {4, 4, 0.05f}, true);
    SphereCollider& bottle = ball("Bottle", {5, 0, 10}, 0.3f); // passes 2.7 units beside its edge
    bottle.object().add<PhysicsMover>().velocity = {0, 0, 40};
    EXPECT_THAT(contactsOfSteps(4, kLongStep), IsEmpty());
}

TEST_F(SweptMotionTest, CollidersTravellingTogetherNeverSweepIntoEachOther) {
    // Two bottles of a stack, 1 unit apart, carried 9.3 units per long frame: their swept paths
    // overlap, but they never touch.
    SceneObject& run = scene().createObject("Run");
    run.add<PhysicsMover>().velocity = {0, 0, 28};
    ball("Front", {0, 0, 4}, 1.5f, true, &run);
    ball("Back", {0, 0, 0}, 1.5f, true, &run);
    auto& alone = ball("Alone", {3, 0, 0}, 1.0f, true); // moving on its own at the same speed
    alone.object().add<PhysicsMover>().velocity = {0, 0, 28};
    EXPECT_THAT(contactsOfSteps(6, kLongStep), IsEmpty());
}

TEST_F(SweptMotionTest, FasterColliderCatchingUpBeginsOneContact) {
    auto& chaser = ball("Chaser", {0, 0, 0}, 0.5f, true);
    chaser.object().add<PhysicsMover>().velocity = {0, 0, 40};
    auto& runner = ball("Runner", {0, 0, 6}, 0.5f, true);
    runner.object().add<PhysicsMover>().velocity = {0, 0, 28};
    // The gap of 5 closes at 12 units per second: they meet in the third long frame, then the
    // chaser runs on ahead.
    EXPECT_THAT(contactsOfSteps(8, kLongStep), ElementsAre("Chaser:Runner", "Runner:Chaser"));
}

struct Placement {
    const char* name;
    // Moves the bottle from z = 0 to z = 4, across the thin "Jumped" trigger at z = 2.
    std::function<void(PhysicsWorld&, SceneObject& holder, SphereCollider& bottle)> move;
    std::vector<std::string> expected;
};
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class DirectPlacementTest : public PhysicsTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(DirectPlacementTest, APlacementBeginsOnlyTheContactsWhereItLands) {
    box("Jumped", {0, 0, 2}, {4, 4, 0.05f}, true);
    box("Landing", {0, 0, 4}, {1, 1, 1}, true);
    SceneObject& holder = scene().createObject("Holder");
    SphereCollider& bottle = ball("Bottle", {0, 0, 0}, 0.3f, false, &holder);
    step();
    GetParam().move(world, holder, bottle);
    EXPECT_EQ(contactsOfStep(), GetParam().expected);
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

const std::vector<std::string> kLandingOnly{"Landing:Bottle", "Bottle:Landing"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, DirectPlacementTest, ::testing::Values(
    Placement{"Teleport", [](PhysicsWorld& w, SceneObject&, SphereCollider& b) {
        b.transform().setPosition({0, 0, 4});
        w.teleport(b.object());
    }, kLandingOnly},
    Placement{"ResetSweep", [](PhysicsWorld&, SceneObject&, SphereCollider& b) {
        b.transform().setPosition({0, 0, 4});
        b.resetSweep();
    }, kLandingOnly},
    Placement{"TeleportOfTheParent", [](PhysicsWorld& w, SceneObject& holder, SphereCollider&) {
        holder.transform().setPosition({0, 0, 4});
        w.teleport(holder);
    }, kLandingOnly},
    Placement{"PlainSetIsSweptByDefault", [](PhysicsWorld&, SceneObject&, SphereCollider& b) {
        b.transform().setPosition({0, 0, 4});
    }, {"Jumped:Bottle", "Bottle:Jumped", "Landing:Bottle", "Bottle:Landing"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SweptMotionTest, TeleportedRigidBodyIsSweptFromWhereItWasPlaced) {
    box("BeforeLanding", {0, 0, 9}, {4, 4, 0.05f}, true);
    box("AfterLanding", {0, 0, 11}, {4, 4, 0.05f}, true);
    SphereCollider& bottle = ball("Bottle", {0, 0, 0}, 0.3f);
    auto& body = bottle.object().add<RigidBody>();
    body.useGravity = false;
    step();
    bottle.transform().setPosition({0, 0, 10}); // placed between the two, then moved on by 2
    world.teleport(bottle.object());
    body.velocity = {0, 0, 120};
    EXPECT_THAT(contactsOfStep(), ElementsAre("AfterLanding:Bottle", "Bottle:AfterLanding"));
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

struct EdgePass {
    const char* name;
    float gap; // between the swept capsule's surface and the box's edge; below 0 they meet
};
void PrintTo(const EdgePass& c, std::ostream* os) { *os << c.name; }

class SweptPastAnEdgeTest : public PhysicsTest, public ::testing::WithParamInterface<EdgePass> {};

// An upright capsule, far taller than the box, sweeps diagonally past the box's vertical edge at
// x = z = 0.5 within one long frame. Neither end of it comes near the box at any moment and
// neither pose touches it: only the middle of the sweep can meet the edge.
TEST_P(SweptPastAnEdgeTest, ASweepPastABoxEdgeMeetsItExactlyWhenItReachesIt) {
    box("Box", {0, 0, 0}, {1, 1, 1}, true);
    const float radius = 0.1f;
    // The centre's path is the line x + z = c, at (c - 1) / sqrt(2) from the edge.
    const float c = 1.0f + (radius + GetParam().gap) * std::sqrt(2.0f);
    SceneObject& o = object("Capsule", {-2, 0, c + 2});
    auto& capsule = o.add<CapsuleCollider>();
    capsule.setRadius(radius);
    capsule.setHeight(3.0f);
    capsule.setDirection(1);
    step();
    o.transform().setPosition({2, 0, c - 2});
    const std::vector<std::string> contacts = contactsOfStep(kLongStep);
    if (GetParam().gap < 0) EXPECT_THAT(contacts, ElementsAre("Box:Capsule", "Capsule:Box"));
    else EXPECT_THAT(contacts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Gaps, SweptPastAnEdgeTest,
                         ::testing::Values(EdgePass{"ClearBy0_1", 0.1f}, EdgePass{"ClearBy0_01", 0.01f},
                                           EdgePass{"Into0_01", -0.01f}, EdgePass{"Into0_05", -0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
