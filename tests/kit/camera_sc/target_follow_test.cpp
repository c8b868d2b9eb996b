// Rigid follow with an offset, optionally at the object's own starting height; snapping on edit.
#include "kit/camera_sc/target_follow.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/kit_fixture.h"

namespace {

using Reusable::CameraSc::TargetFollow;

class TargetFollowTest : public kit_test::KitTest {
protected:
    // The follower starts at height 7 and the target at 5, so a kept height can be told from a
    // followed one. The fields are set after add, in time for the first frame.
    void SetUp() override {
        auto& s = engine().loadEmptyScene("Follow");
        target = &s.createObject("Target");
        target->transform().setPosition({1.0f, 5.0f, 2.0f});
        follower = &s.createObject("Follower");
        follower->transform().setPosition({0.0f, 7.0f, 0.0f});
        follow = &follower->add<TargetFollow>();
        follow->followOffset = {10.0f, 20.0f, 30.0f};
        follow->followTarget = target;
    }
    glm::vec3 at() const { return follower->transform().position(); }

    platform::core::SceneObject* target = nullptr;
    platform::core::SceneObject* follower = nullptr;
    TargetFollow* follow = nullptr;
};

TEST_F(TargetFollowTest, FollowsAtTheOffsetWithoutSmoothing) {
    launch->frames(1);
    // Target plus offset: 1 + 10, 5 + 20, 2 + 30.
    EXPECT_EQ(at(), glm::vec3(11.0f, 25.0f, 32.0f));
    target->transform().setPosition({-4.0f, 0.0f, 100.0f});
    launch->frames(1);
    // One frame covers the whole jump, as in z, 100 + 30 = 130.
    EXPECT_EQ(at(), glm::vec3(6.0f, 20.0f, 130.0f));
}

TEST_F(TargetFollowTest, KeepingTheStartingHeightIgnoresTheTargetsHeightAndTheOffsetsY) {
    follow->keepStartingYPosition = true;
    launch->frames(1);
    // The height stays at the follower's own 7 instead of 5 + 20 = 25, while x and z follow as
    // before.
    EXPECT_EQ(at(), glm::vec3(11.0f, 7.0f, 32.0f));
    target->transform().setPosition({-4.0f, 50.0f, 100.0f});
    launch->frames(1);
    EXPECT_EQ(at(), glm::vec3(6.0f, 7.0f, 130.0f));
}

TEST_F(TargetFollowTest, AnEditSnapsOnAllThreeAxesAndWithoutATargetDoesNothing) {
    follow->keepStartingYPosition = true;
    engine().editField(*follow, "followOffset", {1, 2, 3});
    // No frame has run, so the edit itself moved the follower: x is 1 + 1 and z is 2 + 3.
    EXPECT_EQ(at(), glm::vec3(2.0f, 7.0f, 5.0f));
    engine().editField(*follow, "followTarget", nullptr);
    // With the target cleared, this edit has nothing to follow, and the position from the previous
    // snap stays.
    engine().editField(*follow, "followOffset", {9, 9, 9});
    EXPECT_EQ(at(), glm::vec3(2.0f, 7.0f, 5.0f));
}

} // namespace
