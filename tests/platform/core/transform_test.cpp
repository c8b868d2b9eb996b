// Transforms: world and local poses through a turned, moved and scaled parent chain, cached
// world poses following changes above, re-parenting with and without keeping the world pose.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "core_fixture.h"
#include "platform/core/rotation.h"

namespace core_test {
namespace {

// These tests set local or world poses on small hierarchies and compare what the transforms read
// back with values worked out by hand or with a plain matrix product. Most start from the
// fixture's turned and doubled parent with one child, so each expected world value includes a
// quarter turn and a factor of two. Later tests build their own objects to check the signals that
// tell a follower of a pose change: a version number, and a listener that is told again only after
// the pose has been read.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance) << "got (" << actual.x << ", " << actual.y << ", "
                                                                  << actual.z << "), want (" << expected.x << ", "
                                                                  << expected.y << ", " << expected.z << ")";
}
// A quaternion and its negative stand for the same rotation, so the dot product of two equal
// rotations may be 1 or -1; the absolute value accepts both.
void expectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }
// Euler angles read back in [0, 360), compared on the circle.
void expectAngles(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(actual[i], 0.0f);
        EXPECT_LT(actual[i], 360.0f);
        // std::remainder gives the signed difference nearest to zero, so 359.9999 read back for an
        // expected 0 counts as 0.0001 off, not as almost a full turn.
        EXPECT_LT(std::abs(std::remainder(actual[i] - expected[i], 360.0f)), 1e-3f) << "axis " << i << ": " << actual[i];
    }
}

class TransformTest : public CoreTest {
protected:
    // Parent at (1, 2, 3), turned 90 degrees about y (+z towards +x), scaled 2.
    TransformTest() {
        parent.setPosition({1, 2, 3});
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale(glm::vec3(2));
    }
    Transform& parent = scene().createObject("Parent").transform();
    // The initialiser uses parent, so parent has to stay declared above it. Both are built before
    // the constructor's body poses the parent.
    Transform& child = scene().createObject("Child", &parent.object()).transform();
};

TEST_F(TransformTest, WorldPoseComesThroughTheParent) {
    child.setLocalPosition({1, 0, 0});
    child.setLocalEulerAngles({0, 0, 90});
    child.setLocalScale({1, 2, 3});
    // +x turned about y goes to -z, doubled: (1, 2, 3) + (0, 0, -2).
    expectNear(child.position(), {1, 2, 1});
    // The parent's rotation stands on the left because the child's own turn is applied first.
    // Swapping the factors gives a different rotation.
    expectSameRotation(child.rotation(), quatFromEuler({0, 90, 0}) * quatFromEuler({0, 0, 90}));
    expectNear(child.lossyScale(), {2, 4, 6});
    expectNear(parent.forward(), {1, 0, 0});
    expectNear(parent.right(), {0, 0, -1});
    expectNear(child.up(), child.rotation() * glm::vec3(0, 1, 0));
    expectNear(child.transformDirection({0, 0, 1}), child.forward());
}

TEST_F(TransformTest, AMirroredScaleKeepsItsSignInTheWorldScale) {
    child.setLocalScale({-1, 1, 0.5f});
    child.setLocalEulerAngles({0, 0, 30});
    // The parent's 2 times (-1, 1, 0.5). The lengths of the world matrix's axes alone could not
    // give this, since a length has no sign.
    expectNear(child.lossyScale(), {-2, 2, 1});
}

TEST_F(TransformTest, SettingTheWorldPoseGivesTheLocalPoseBack) {
    child.setPosition({1, 2, 5});
    // The target is (0, 0, 2) away from the parent in world space. The parent turns local +x to
    // world -z, so that is 2 along local -x, halved by the scale of 2 to (-1, 0, 0).
    expectNear(child.localPosition(), {-1, 0, 0});
    expectNear(child.position(), {1, 2, 5});
    const glm::quat world = quatFromEuler({20, 30, 40});
    child.setRotation(world);
    expectSameRotation(child.rotation(), world);
    // World is parent times local, so the local rotation is the inverse of the parent's times the
    // world one.
    expectSameRotation(child.localRotation(), glm::inverse(quatFromEuler({0, 90, 0})) * world);
    child.setEulerAngles({0, 0, 0});
    expectSameRotation(child.rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(TransformTest, PointsRoundTripBetweenLocalAndWorld) {
    child.setLocalPosition({0.5f, -1, 2});
    child.setLocalEulerAngles({10, 20, 30});
    child.setLocalScale({1, 3, 0.5f});
    for (const glm::vec3 p : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-4, 0.5f, 7)}) {
        expectNear(child.inverseTransformPoint(child.transformPoint(p)), p);
        expectNear(glm::vec3(child.worldToLocal() * child.localToWorld() * glm::vec4(p, 1)), p);
    }
    // The round trips alone would also pass if both directions shared the same error; this ties
    // the forward one to the world position.
    expectNear(child.transformPoint({0, 0, 0}), child.position());
}

TEST_F(TransformTest, CachedWorldPosesFollowEveryChangeAbove) {
    Transform& grandchild = scene().createObject("Grandchild", &child.object()).transform();
    grandchild.setLocalPosition({0, 0, 1});
    // The child sits at the parent's origin, so (0, 0, 1) is doubled to (0, 0, 2), turned to (2,
    // 0, 0) and added to (1, 2, 3). Reading it here also means that the changes below act on a
    // pose already worked out.
    expectNear(grandchild.position(), {3, 2, 3});

    parent.setPosition({0, 0, 0});
    expectNear(parent.position(), {0, 0, 0}); // the parent alone is recomputed first
    expectNear(grandchild.position(), {2, 0, 0});
    parent.setLocalScale(glm::vec3(1));
    // With the scale back at 1 the turned offset is (1, 0, 0) instead of (2, 0, 0).
    expectNear(grandchild.position(), {1, 0, 0});
    parent.setLocalRotation(glm::quat(1, 0, 0, 0));
    child.setLocalPosition({0, 5, 0});
    // Two levels change before this read. The parent is now at the origin without turn or scale,
    // so the result is the plain sum (0, 5, 0) + (0, 0, 1).
    expectNear(grandchild.position(), {0, 5, 1});
    expectNear(grandchild.lossyScale(), {1, 1, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    Transform& mover = scene().createObject("Mover").transform();
    mover.setPosition({5, 0, 0});
    mover.setEulerAngles({0, 45, 0});
    mover.setLocalScale(glm::vec3(4));
    const glm::vec3 pos = mover.position();
    const glm::quat rot = mover.rotation();

    mover.setParent(&child);
    EXPECT_EQ(mover.parent(), &child);
    expectNear(mover.position(), pos);
    expectSameRotation(mover.rotation(), rot);
    expectNear(mover.lossyScale(), glm::vec3(4));
    // The world scale of 4 is kept under a parent chain that scales by 2, so the local scale
    // becomes 4 / 2 = 2. Back at the root below, it is 4 again.
    expectNear(mover.localScale(), glm::vec3(2));

    mover.setParent(nullptr);
    EXPECT_EQ(mover.parent(), nullptr);
    expectNear(mover.position(), pos);
    expectSameRotation(mover.rotation(), rot);
    expectNear(mover.localScale(), glm::vec3(4));
    EXPECT_EQ(child.childCount(), 0u);
}

TEST_F(TransformTest, ReparentingWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
    Transform& mover = scene().createObject("Mover").transform();
    mover.setLocalPosition({1, 0, 0});
    mover.setParent(&parent, false);
    expectNear(mover.localPosition(), {1, 0, 0});
    // The local offset is now read through the parent, so the object jumps from (1, 0, 0) to (1,
    // 2, 3) + (0, 0, -2).
    expectNear(mover.position(), {1, 2, 1});
}

TEST_F(TransformTest, HierarchyQueriesAndRefusedCycles) {
    Transform& grandchild = scene().createObject("Grandchild", &child.object()).transform();
    Transform& second = scene().createObject("Second", &parent.object()).transform();
    EXPECT_EQ(parent.find("Child/Grandchild"), &grandchild);
    EXPECT_EQ(parent.find("Child/Nobody"), nullptr);
    // An empty path gives the transform itself, unlike a name that is not found, which gives null.
    EXPECT_EQ(parent.find(""), &parent);
    EXPECT_EQ(grandchild.object().path(), "Parent/Child/Grandchild");
    EXPECT_TRUE(grandchild.isChildOf(parent));
    EXPECT_FALSE(parent.isChildOf(grandchild));
    // The fixture has already created Child under the same parent, so Second comes after it.
    EXPECT_EQ(second.siblingIndex(), 1u);

    parent.setParent(&grandchild); // would make a cycle: refused
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
}

TEST_F(TransformTest, TranslateAndRotateAroundWorkInWorldAxes) {
    child.setLocalPosition({1, 0, 0});
    child.translate({0, 1, 0});
    // The start is (1, 2, 1) in world space. A step of 1 taken in the parent's space would be
    // doubled and end at y 4, so y 3 shows the step is in world units.
    expectNear(child.position(), {1, 3, 1});
    child.rotateAround({0, 1, 0}, 90);
    expectSameRotation(child.rotation(), quatFromEuler({0, 180, 0}));
    expectNear(child.position(), {1, 3, 1}); // the turn is about the object's own position
}

TEST_F(TransformTest, LocalEulerAnglesReadBackInTheHalfOpenRange) {
    child.setLocalEulerAngles({-30, -45, -60});
    expectAngles(child.localEulerAngles(), {330, 315, 300});
    expectAngles(parent.eulerAngles(), {0, 90, 0});
    // Euler angles cannot be added up along a chain, so the expected ones are taken from the
    // product of the two rotations.
    expectAngles(child.eulerAngles(), eulerFromQuat(quatFromEuler({0, 90, 0}) * quatFromEuler({-30, -45, -60})));
}

} // namespace
} // namespace core_test

namespace core_test {
namespace {

TEST_F(CoreTest, ThePoseVersionMovesWithEveryChangeAboveAndNotWithReads) {
    SceneObject& parent = scene().createObject("Parent");
    SceneObject& child = scene().createObject("Child", &parent);
    Transform& t = child.transform();
    t.position(); // a reader takes the pose
    const uint64_t seen = t.poseVersion();
    t.position();
    t.rotation();
    EXPECT_EQ(t.poseVersion(), seen) << "reading moved the version";

    struct Change {
        const char* label;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"own position", [&] { t.setLocalPosition({1, 0, 0}); }},
        {"own rotation", [&] { t.setLocalEulerAngles({0, 30, 0}); }},
        {"own scale", [&] { t.setLocalScale({2, 2, 2}); }},
        {"parent moved", [&] { parent.transform().setPosition({0, 0, 5}); }},
        {"parent moved twice before a read", [&] {
             parent.transform().setPosition({0, 0, 6});
             parent.transform().setPosition({0, 0, 7});
         }},
        {"re-parented", [&] { t.setParent(nullptr, false); }},
    };
    // The order matters: the parent's moves have to come while t is still its child, so
    // re-parenting is last.
    for (const auto& c : changes) {
        const uint64_t before = t.poseVersion();
        c.apply();
        // Only a difference is asked for, not a step of one, so two parent moves may count as one
        // change or as two.
        EXPECT_NE(t.poseVersion(), before) << c.label;
        t.position(); // the reader catches up
    }
}

} // namespace
} // namespace core_test

namespace core_test {
namespace {

// The world matrix as translate * rotate * scale, composed with the parent's by a full product.
glm::mat4 referenceWorld(const Transform& t) {
    // The rightmost factor acts first: a point is scaled, then turned, then moved.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? referenceWorld(*t.parent()) * local : local;
}

TEST_F(CoreTest, TheWorldMatrixIsTheFullProductOfThePoseChainToTheBit) {
    SceneObject& a = scene().createObject("A");
    SceneObject& b = scene().createObject("B", &a);
    SceneObject& c = scene().createObject("C", &b);
    struct Pose {
        glm::vec3 position, euler, scale;
    };
    const Pose poses[][3] = {
        {{{1, 2, 3}, {0, 90, 0}, {2, 2, 2}}, {{0.5f, -1, 4}, {10, 20, 30}, {1, 3, 0.5f}}, {{-7, 0.25f, 9}, {-45, 0, 170}, {-1, 2, 1}}},
        {{{1e4f, -3e3f, 0.1f}, {33, -71, 12}, {0.3f, 1.7f, 4}}, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{3, 3, 3}, {89, 1, -89}, {5, 0.2f, 1}}},
    };
    // The second round overwrites poses whose matrices were read in the first, so a matrix kept by
    // mistake would show up as a mismatch.
    for (const auto& chain : poses) {
        Transform* ts[] = {&a.transform(), &b.transform(), &c.transform()};
        for (int i = 0; i < 3; ++i) {
            ts[i]->setLocalPosition(chain[i].position);
            ts[i]->setLocalEulerAngles(chain[i].euler);
            ts[i]->setLocalScale(chain[i].scale);
        }
        for (Transform* t : ts) {
            const glm::mat4 want = referenceWorld(*t);
            const glm::mat4& got = t->localToWorld();
            // The elements are compared for exact equality, so a product grouped or rounded in
            // another way fails even when it is very close.
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    EXPECT_EQ(got[col][row], want[col][row]) << t->object().name() << " [" << col << "][" << row << "]";
            // glm stores matrices by column, and column 3 holds the translation.
            EXPECT_EQ(t->position(), glm::vec3(want[3])) << t->object().name();
        }
    }
}

// Counts the changes it is told of and reads the pose as a system following the object would.
struct CountingListener : PoseListener {
    int told = 0;
    void poseChanged() override { ++told; }
};

TEST_F(CoreTest, ReadingARootsPositionOrRotationAloneCountsAsReadingItsPose) {
    SceneObject& root = scene().createObject("Root");
    SceneObject& child = scene().createObject("Child", &root);
    Transform& t = root.transform();
    CountingListener listener;
    t.addPoseListener(listener);
    // The pose has to be read once before the loop, so that the first change in it is one the
    // listener is told of.
    t.position();
    struct Read {
        const char* label;
        std::function<void()> read;
    };
    const Read reads[] = {
        {"position", [&] { t.position(); }},
        {"rotation", [&] { t.rotation(); }},
        {"matrix", [&] { t.localToWorld(); }},
    };
    float z = 0.0f;
    for (const auto& r : reads) {
        const int before = listener.told;
        const uint64_t version = t.poseVersion();
        // z grows with each use, so every position set differs from the last and is a real change.
        t.setPosition({0, 0, ++z});
        t.setLocalEulerAngles({0, 10 * z, 0});
        EXPECT_EQ(listener.told, before + 1) << r.label << ": told once for changes with no read between";
        EXPECT_NE(t.poseVersion(), version) << r.label;
        // This read, made in a different way for each entry, is what allows the next change to be
        // told. If it did not count as a read, told would stay at before + 1.
        r.read();
        t.setPosition({0, 0, ++z});
        EXPECT_EQ(listener.told, before + 2) << r.label << ": a change after the read is told again";
        // The child's world pose follows, whichever way the root was read.
        expectNear(child.transform().position(), {0, 0, z});
        r.read();
    }
    // The listener is a local of this test while the transform belongs to the fixture's scene,
    // which outlives it.
    t.removePoseListener(listener);
}

} // namespace
} // namespace core_test
