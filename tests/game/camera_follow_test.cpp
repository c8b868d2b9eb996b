// The game camera's follow: clamped catch-up on x and z at a fixed height, and hands-off while
// following is switched off.
#include "game/camera_follow.h"
#include "game/game_fixture.h"
#include "platform/core/scene_object.h"

namespace game_test {
namespace {

struct FollowCase {
    const char* label;
    float frameTime;
    glm::vec3 expect;
};

class CameraFollowStep : public GameTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowStep, ClosesTheGapByFrameTimeTimesItsRatesClampedToTheTarget) {
    const FollowCase& c = GetParam();
    auto& s = engine().loadEmptyScene("Follow");
    auto& player = s.createObject("Player_Hand");
    player.transform().setPosition({5.0f, 0.0f, 0.0f});
    auto& camera = s.createObject("Camera");
    camera.transform().setPosition({6.0f, 10.0f, -15.0f});
    auto& follow = camera.add<CameraFollow>();
    follow.FollowObject = &player;
    frames(1); // takes the offset (1, 10, -15); the player has not moved, so neither does the camera
    EXPECT_EQ(camera.transform().position(), glm::vec3(6.0f, 10.0f, -15.0f));

    player.transform().setPosition({8.0f, 3.0f, 5.0f}); // target (9, -, -10)
    frames(1, c.frameTime);
    const glm::vec3 p = camera.transform().position();
    EXPECT_NEAR(p.x, c.expect.x, 1e-4) << c.label;
    EXPECT_FLOAT_EQ(p.y, 10.0f) << c.label << ": the height never changes";
    EXPECT_NEAR(p.z, c.expect.z, 1e-4) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    CameraFollow, CameraFollowStep,
    ::testing::Values(FollowCase{"a 60th of a second: x by 1/12, z by 1/3", 1.0f / 60, {6.25f, 10.0f, -15.0f + 5.0f / 3}},
                      FollowCase{"0.05 s puts z on its target", 0.05f, {6.75f, 10.0f, -10.0f}},
                      FollowCase{"0.2 s puts both on their targets", 0.2f, {9.0f, 10.0f, -10.0f}},
                      FollowCase{"a very long frame snaps both", 0.3f, {9.0f, 10.0f, -10.0f}}));

TEST_F(GameTest, CameraFollowSwitchedOffLeavesTheCameraToOthers) {
    auto& s = engine().loadEmptyScene("Follow");
    auto& player = s.createObject("Player_Hand");
    auto& camera = s.createObject("Camera");
    camera.transform().setPosition({0.0f, 10.0f, -15.0f});
    auto& follow = camera.add<CameraFollow>();
    follow.FollowObject = &player;
    frames(1);
    follow.isFollowing = false;
    player.transform().setPosition({6.0f, 0.0f, 40.0f});
    frames(10);
    EXPECT_EQ(camera.transform().position(), glm::vec3(0.0f, 10.0f, -15.0f));
    // A tween that takes the camera over (as the finish line does) is not fought.
    engine().service<platform::tween::TweenSystem>().move(camera, {2.0f, 20.0f, 30.0f}, 0.5f);
    frames(40);
    EXPECT_EQ(camera.transform().position(), glm::vec3(2.0f, 20.0f, 30.0f));
}

} // namespace
} // namespace game_test
