// Each collider's shape in the world: its fields, its centre, its object's rotation and scale
// (its own and its parents'), probed by a tiny ball placed just inside or just outside it; and
// fields that make no sense, reported once by name.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Kind { Box, Sphere, Capsule };

// A trigger "Shape" under a parent, both at the origin, and a probe ball of radius 0.05 at
// `probe`: "in" probes lie 0.1 inside the expected surface, "out" probes 0.1 outside it.
struct ShapeCase {
    const char* name;
    Kind kind;
    glm::vec3 fields;             // box: size; sphere: radius in x; capsule: radius, height, direction
    glm::vec3 probe;
    bool touches;
    glm::vec3 scale{1.0f};        // the shape object's local scale
    glm::vec3 parentScale{1.0f};
    float turn = 0.0f;            // the shape object's turn about y, degrees
    float parentTurn = 0.0f;
    glm::vec3 center{0.0f};
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// place of the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ColliderShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Builds the shape under its parent, sets the fields for its kind, and runs a single step with the
// probe in place. The table lists cases in pairs where it can, one probe just inside the surface
// and one just outside, so a shape that is too large fails as surely as one that is too small.
TEST_P(ColliderShapeTest, TakesItsFieldsRotationAndScaleIntoAccount) {
    const ShapeCase& c = GetParam();
    SceneObject& parent = scene().createObject("Parent");
    parent.transform().setLocalScale(c.parentScale);
    parent.transform().setLocalEulerAngles({0, c.parentTurn, 0});
    // The shape sits at the origin, where the parent's scale and turn cannot move it; they change
    // its size and direction alone.
    SceneObject& shape = object("Shape", {0, 0, 0}, &parent);
    shape.transform().setLocalScale(c.scale);
    shape.transform().setLocalEulerAngles({0, c.turn, 0});
    Collider* collider = nullptr;
    if (c.kind == Kind::Box) {
        auto& box = shape.add<BoxCollider>();
        // The size is a full extent, so half of it lies on either side of the centre. A unit box
        // scaled by 4 reaches 2 along x: the probe at 1.9 touches and the one at 2.1 does not. A
        // scale of -4 must give the same box as 4.
        box.setSize(c.fields);
        collider = &box;
    } else if (c.kind == Kind::Sphere) {
        auto& sphere = shape.add<SphereCollider>();
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
        // (1, 3, 1) becomes 1.5 in all directions, so a probe at x = 1.4 touches. Unscaled with
        // radius 1, a probe at (0.7, 0.7, 0.7) is about 1.21 from the centre and misses, though a
        // box around the sphere would contain it.
        sphere.setRadius(c.fields.x);
        collider = &sphere;
    } else {
        auto& capsule = shape.add<CapsuleCollider>();
        // The radius scales with the wider of the two axes across the capsule: 0.5 at scale (1, 1,
        // 2) becomes 1, so a probe at x = 0.9 touches although x itself is not scaled.
        capsule.setRadius(c.fields.x);
        // The height counts the round caps and scales with the capsule's own axis: 3 at a y scale
        // of 2 puts the tips at 3, between the probes at 2.9 and 3.1. A height below twice the
        // radius leaves a plain sphere: with height 0.2 and radius 0.5 the surface is at 0.5, so a
        // probe at 0.6 misses.
        capsule.setHeight(c.fields.y);
        capsule.setDirection(static_cast<int>(c.fields.z));
        collider = &capsule;
    }
    // The centre is in the object's local space and is scaled with it. A unit box at scale 2 with
    // its centre at z = 2 spans z from 3 to 5, so a probe at 4.9 touches and one at the origin
    // does not.
    collider->setCenter(c.center);
    collider->setIsTrigger(true);
    // The radius of 0.05 is half the 0.1 margin between probe and surface, so an "in" probe lies
    // wholly inside and an "out" probe stays clear by 0.05.
    ball("Probe", c.probe, 0.05f);
    const auto contacts = contactsOfStep();
    // Both objects carry a contact probe, so one overlap makes two entries, receiver first.
    // ElementsAre also fixes their order: the shape hears of it before the ball.
    if (c.touches) EXPECT_THAT(contacts, ElementsAre("Shape:Probe", "Probe:Shape"));
    else EXPECT_THAT(contacts, IsEmpty());
}

constexpr glm::vec3 kUnit{1.0f};
// Reaches 2 along x but 0.5 along z. A quarter turn about y swaps the two, so a probe 1.9 along z
// touches and one 1.9 along x no longer does.
constexpr glm::vec3 kLongX{4, 1, 1};
constexpr glm::vec3 kCapsuleY{0.5f, 3, 1}; // radius 0.5, height 3: tips at 1.5
// Same capsule as kCapsuleY; the last component is the direction, 0 for x, 1 for y and 2 for z.
constexpr glm::vec3 kCapsuleX{0.5f, 3, 0};
constexpr glm::vec3 kCapsuleZ{0.5f, 3, 2};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, ColliderShapeTest, ::testing::Values(
    ShapeCase{.name = "BoxIn", .kind = Kind::Box, .fields = {2, 1, 1}, .probe = {0.9f, 0, 0}, .touches = true},
    ShapeCase{.name = "BoxOut", .kind = Kind::Box, .fields = {2, 1, 1}, .probe = {1.1f, 0, 0}, .touches = false},
    ShapeCase{.name = "BoxScaledIn", .kind = Kind::Box, .fields = kUnit, .probe = {1.9f, 0, 0}, .touches = true,
              .scale = {4, 1, 1}},
    ShapeCase{.name = "BoxScaledOut", .kind = Kind::Box, .fields = kUnit, .probe = {2.1f, 0, 0}, .touches = false,
              .scale = {4, 1, 1}},
    ShapeCase{.name = "BoxNegativeScaleIn", .kind = Kind::Box, .fields = kUnit, .probe = {1.9f, 0, 0},
              .touches = true, .scale = {-4, 1, 1}},
    ShapeCase{.name = "BoxUnderScaledParentIn", .kind = Kind::Box, .fields = kUnit, .probe = {0, 0.9f, 0},
              .touches = true, .parentScale = {2, 2, 2}},
    ShapeCase{.name = "BoxUnderScaledParentOut", .kind = Kind::Box, .fields = kUnit, .probe = {0, 1.1f, 0},
              .touches = false, .parentScale = {2, 2, 2}},
    ShapeCase{.name = "BoxTurnedLiesAlongZ", .kind = Kind::Box, .fields = kLongX, .probe = {0, 0, 1.9f},
              .touches = true, .turn = 90},
    ShapeCase{.name = "BoxTurnedNoLongerAlongX", .kind = Kind::Box, .fields = kLongX, .probe = {1.9f, 0, 0},
              .touches = false, .turn = 90},
    ShapeCase{.name = "BoxTurnedByItsParent", .kind = Kind::Box, .fields = kLongX, .probe = {0, 0, -1.9f},
              .touches = true, .parentTurn = 90},
    ShapeCase{.name = "BoxCentreScaledIn", .kind = Kind::Box, .fields = kUnit, .probe = {0, 0, 4.9f},
              .touches = true, .scale = {2, 2, 2}, .center = {0, 0, 2}},
    ShapeCase{.name = "BoxCentreScaledLeavesTheOrigin", .kind = Kind::Box, .fields = kUnit, .probe = {0, 0, 0},
              .touches = false, .scale = {2, 2, 2}, .center = {0, 0, 2}},
    ShapeCase{.name = "SphereIn", .kind = Kind::Sphere, .fields = {1, 0, 0}, .probe = {0.6f, 0.6f, 0.6f},
              .touches = true},
    ShapeCase{.name = "SphereOutAtTheCorner", .kind = Kind::Sphere, .fields = {1, 0, 0}, .probe = {0.7f, 0.7f, 0.7f},
              .touches = false},
    ShapeCase{.name = "SphereTakesTheLargestAxisIn", .kind = Kind::Sphere, .fields = {0.5f, 0, 0},
              .probe = {1.4f, 0, 0}, .touches = true, .scale = {1, 3, 1}},
    ShapeCase{.name = "SphereTakesTheLargestAxisOut", .kind = Kind::Sphere, .fields = {0.5f, 0, 0},
              .probe = {1.6f, 0, 0}, .touches = false, .scale = {1, 3, 1}},
    ShapeCase{.name = "CapsuleAlongYTipIn", .kind = Kind::Capsule, .fields = kCapsuleY, .probe = {0, 1.4f, 0},
              .touches = true},
    ShapeCase{.name = "CapsuleAlongYTipOut", .kind = Kind::Capsule, .fields = kCapsuleY, .probe = {0, 1.6f, 0},
              .touches = false},
    ShapeCase{.name = "CapsuleAlongYSideOut", .kind = Kind::Capsule, .fields = kCapsuleY, .probe = {0.6f, 0, 0},
              .touches = false},
    ShapeCase{.name = "CapsuleAlongXTipIn", .kind = Kind::Capsule, .fields = kCapsuleX, .probe = {1.4f, 0, 0},
              .touches = true},
    ShapeCase{.name = "CapsuleAlongZTipIn", .kind = Kind::Capsule, .fields = kCapsuleZ, .probe = {0, 0, -1.4f},
              .touches = true},
    ShapeCase{.name = "CapsuleAlongZNotAlongY", .kind = Kind::Capsule, .fields = kCapsuleZ, .probe = {0, 1.4f, 0},
              .touches = false},
    ShapeCase{.name = "CapsuleHeightScalesWithItsAxisIn", .kind = Kind::Capsule, .fields = kCapsuleY,
              .probe = {0, 2.9f, 0}, .touches = true, .scale = {1, 2, 1}},
    ShapeCase{.name = "CapsuleHeightScalesWithItsAxisOut", .kind = Kind::Capsule, .fields = kCapsuleY,
              .probe = {0, 3.1f, 0}, .touches = false, .scale = {1, 2, 1}},
    ShapeCase{.name = "CapsuleRadiusTakesTheWiderCrossAxis", .kind = Kind::Capsule, .fields = kCapsuleY,
              .probe = {0.9f, 0, 0}, .touches = true, .scale = {1, 1, 2}},
    ShapeCase{.name = "CapsuleShorterThanItsCapsIsJustItsSphere", .kind = Kind::Capsule, .fields = {0.5f, 0.2f, 1},
              .probe = {0, 0.6f, 0}, .touches = false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

using ColliderFieldTest = PhysicsTest;

TEST_F(ColliderFieldTest, ShapeEditedWhileResting_BeginsTheContactItNowMakes) {
    SphereCollider& sphere = ball("Grower", {0, 0, 0}, 0.5f, true);
    ball("Probe", {2, 0, 0}, 0.05f);
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    // The probe's centre at x = 2 now lies on the sphere's surface, so they overlap without either
    // object having moved.
    sphere.setRadius(2.0f);
    EXPECT_THAT(contactsOfStep(), ElementsAre("Grower:Probe", "Probe:Grower"));
    // The scale halves the radius of 2 to 1, well short of the probe.
    sphere.object().transform().setLocalScale({0.5f, 0.5f, 0.5f}); // a shrinking pulse leaves it
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    sphere.object().transform().setLocalScale({1, 1, 1});
    // Contacts are journalled when an overlap begins, so this second pair also proves that the
    // shrink above really ended the first overlap; the empty list alone could not tell.
    EXPECT_THAT(contactsOfStep(), ElementsAre("Grower:Probe", "Probe:Grower"));
}

TEST_F(ColliderFieldTest, BecomingATriggerBeginsTheOverlapsItNowReports) {
    BoxCollider& wall = box("Wall", {0, 0, 0}, {2, 2, 2}, false);
    ball("Ball", {0, 0, 0});
    // The ball is inside the wall from the start, but neither is a trigger, so nothing is
    // reported.
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    wall.setIsTrigger(true);
    EXPECT_THAT(contactsOfStep(), ElementsAre("Wall:Ball", "Ball:Wall"));
    // The overlap goes on, yet it was already reported when it began and must not be reported
    // again.
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

// A field edited through the engine's editing call (as an inspector does) on a resting trigger
// counts on the next step, like a setter.
struct FieldEdit {
    const char* name;
    std::function<Collider&(SceneObject&)> add; // a trigger (or not) that misses the probe
    const char* field;
    nlohmann::json value; // ... and makes it reach the probe
};
void PrintTo(const FieldEdit& c, std::ostream* os) { *os << c.name; }

class FieldEditTest : public PhysicsTest, public ::testing::WithParamInterface<FieldEdit> {};

TEST_P(FieldEditTest, EditedFieldOfARestingColliderCountsOnTheNextStep) {
    Collider& c = GetParam().add(object("Shape", {0, 0, 0}));
    // At x = 2 the probe is out of reach of the colliders as first built, and the edited value
    // closes the gap: a box 5 wide reaches 2.5, as does a capsule of height 5 turned along x. The
    // isTrigger case differs, since its box covers the probe from the start and merely reports
    // nothing.
    ball("Probe", {2, 0, 0}, 0.05f);
    // Several steps pass first so that the collider is at rest and already known to the physics
    // world when the edit comes. An edit made before the first step would not show that a later
    // change is noticed.
    EXPECT_THAT(contactsOfSteps(3), IsEmpty());
    // The field is written by name from JSON and no setter is called here, so the change has to
    // reach the physics world by this path too.
    engine.editField(c, GetParam().field, GetParam().value);
    EXPECT_THAT(contactsOfStep(), ElementsAre("Shape:Probe", "Probe:Shape"));
    EXPECT_THAT(contactsOfSteps(3), IsEmpty());
}

// Makes a factory for a trigger collider of type C, for use in the case table. C must be given
// explicitly, as it cannot be deduced from a lambda passed as a std::function.
template <class C>
std::function<Collider&(SceneObject&)> trigger(std::function<void(C&)> set) {
    // Captured by value because the factory runs later, inside the test, when this function's
    // parameter is gone.
    return [set](SceneObject& o) -> Collider& {
        C& c = o.add<C>();
        c.setIsTrigger(true);
        set(c);
        return c;
    };
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldEditTest,
    ::testing::Values(
        FieldEdit{"BoxSize", trigger<BoxCollider>([](BoxCollider&) {}), "size", {5, 1, 1}},
        FieldEdit{"SphereRadius", trigger<SphereCollider>([](SphereCollider&) {}), "radius", 3},
        FieldEdit{"CapsuleRadius", trigger<CapsuleCollider>([](CapsuleCollider& c) { c.setRadius(0.2f); }), "radius", 2.5},
        FieldEdit{"CapsuleHeight",
                  trigger<CapsuleCollider>([](CapsuleCollider& c) { c.setRadius(0.2f); c.setHeight(1); c.setDirection(0); }),
                  "height", 5},
        FieldEdit{"CapsuleDirection",
                  trigger<CapsuleCollider>([](CapsuleCollider& c) { c.setRadius(0.2f); c.setHeight(5); }), "direction", 0},
        FieldEdit{"Center", trigger<SphereCollider>([](SphereCollider&) {}), "center", {2, 0, 0}},
        FieldEdit{"IsTrigger",
                  [](SceneObject& o) -> Collider& { auto& c = o.add<BoxCollider>(); c.setSize({5, 1, 1}); return c; },
                  "isTrigger", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct BadField {
    const char* name;
    std::function<Collider&(SceneObject&)> add;
    // The complete text of the expected warning, object path included, so a change of wording has
    // to be made here as well.
    const char* warning;
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }

class BadFieldTest : public PhysicsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFieldTest, IsReportedOnceNamingTheObjectAndTheFieldAndTheStepGoesOn) {
    // The parent is there for the warning's sake: the text must start with the full path
    // "Track/Thing", not just the object's own name.
    SceneObject& holder = scene().createObject("Track");
    SceneObject& thing = object("Thing", {0, 0, 0}, &holder);
    Collider& c = GetParam().add(thing);
    c.setIsTrigger(true);
    // Centred on the shape, so the two still overlap when a bad radius or size has shrunk the
    // shape to a point or a flat plate.
    ball("Probe", {0, 0, 0}, 0.1f);
    EXPECT_THAT(contactsOfSteps(5), ElementsAre("Thing:Probe", "Probe:Thing")); // a shape shrunk to its core
    // Five steps have run with the bad field still set, and the list must hold exactly one
    // warning, so it is not repeated on every step.
    EXPECT_THAT(warnings(), ElementsAre(GetParam().warning));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadFieldTest,
    ::testing::Values(
        BadField{"NegativeRadius",
                 [](SceneObject& o) -> Collider& {
                     auto& s = o.add<SphereCollider>();
                     s.setRadius(-1);
                     return s;
                 },
                 "Track/Thing/SphereCollider: radius -1 is negative; 0 is used"},
        BadField{"NegativeBoxSize",
                 [](SceneObject& o) -> Collider& {
                     auto& b = o.add<BoxCollider>();
                     // Just the negative component is replaced: (1, -2, 1) acts as (1, 0, 1), a
                     // flat plate through the origin.
                     b.setSize({1, -2, 1});
                     return b;
                 },
                 "Track/Thing/BoxCollider: size (1, -2, 1) has a negative component; 0 is used for it"},
        BadField{"CapsuleDirectionOutOfRange",
                 [](SceneObject& o) -> Collider& {
                     auto& c = o.add<CapsuleCollider>();
                     // 3 is the first value past the valid directions 0 to 2; it falls back to y
                     // and is not clamped to z.
                     c.setDirection(3);
                     return c;
                 },
                 "Track/Thing/CapsuleCollider: direction 3 is not 0 (x), 1 (y) or 2 (z); 1 (y) is used"},
        BadField{"CapsuleNegativeHeightAndRadius",
                 [](SceneObject& o) -> Collider& {
                     auto& c = o.add<CapsuleCollider>();
                     // Two bad fields on one collider share a single warning, radius first and
                     // then height, joined by a semicolon.
                     c.setRadius(-0.5f);
                     c.setHeight(-2);
                     return c;
                 },
                 "Track/Thing/CapsuleCollider: radius -0.5 is negative; 0 is used; height -2 is negative; 0 is used"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
