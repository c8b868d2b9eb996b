// The run controller: when the run starts, how the player moves forward and steers within the
// lane through the input camera, the end-of-lane glide, and what the first frame sets up.
#include <cmath>

#include "game/game_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/trigger_listener.h"

namespace game_test {
namespace {

constexpr float kCentrePx = kScreenWidth / 2.0f;
// World units of pointer movement per screen pixel through the input camera.
constexpr float kWorldPerPixel = kInputViewWidth / kScreenWidth;
constexpr float kSens = 5.25f;

using GameManagerTest = GameTest;

TEST_F(GameManagerTest, TheRunWaitsForTheFirstFrameWithTheFingerDown) {
    RunScene r = buildRun();
    frames(30);
    EXPECT_FALSE(r.gm->game_Started);
    EXPECT_FLOAT_EQ(r.player->transform().position().z, 0.0f);
    EXPECT_TRUE(r.panel->activeSelf());

    press(*r.gm, kCentrePx);
    frames(1);
    EXPECT_TRUE(r.gm->game_Started);
    EXPECT_FALSE(r.panel->activeSelf());
    EXPECT_NEAR(r.player->transform().position().z, 28.0f * kStep, 1e-5);
}

TEST_F(GameManagerTest, AFingerDownAndUpBetweenTwoFramesDoesNotStartTheRun) {
    RunScene r = buildRun();
    frames(1);
    press(*r.gm, kCentrePx);
    release(*r.gm);
    frames(10);
    EXPECT_FALSE(r.gm->game_Started);
    EXPECT_FLOAT_EQ(r.player->transform().position().z, 0.0f);
    EXPECT_TRUE(r.panel->activeSelf());
}

TEST_F(GameManagerTest, AFinishedRunCannotStartAgain) {
    RunScene r = buildRun();
    frames(1);
    r.gm->game_Finished = true;
    press(*r.gm, kCentrePx);
    dragTo(kCentrePx + 100.0f);
    EXPECT_FALSE(r.gm->game_Started);
    EXPECT_FLOAT_EQ(r.player->transform().position().z, 0.0f);
    EXPECT_FLOAT_EQ(r.player->transform().position().x, 5.0f) << "steering is off once the run is over";
}

TEST_F(GameManagerTest, TheFirstFrameResetsPlayerSpeedAndLaterChangesTakeEffectOnTheNextStep) {
    RunScene r = buildRun();
    r.gm->PlayerSpeed = 3.0f;
    r.gm->deposited_perfume = 4;
    frames(1);
    EXPECT_FLOAT_EQ(r.gm->PlayerSpeed, 28.0f);
    EXPECT_EQ(r.gm->deposited_perfume, 0);

    press(*r.gm, kCentrePx);
    frames(60);
    EXPECT_NEAR(r.player->transform().position().z, 28.0f, 1e-3) << "one second of the run at 28 units per second";
    r.gm->PlayerSpeed = 20.0f;
    const float before = r.player->transform().position().z;
    frames(1);
    EXPECT_NEAR(r.player->transform().position().z - before, 20.0f * kStep, 1e-4);
}

struct LaneCase {
    const char* label;
    float startX;   // the player's local x
    float dragPx;   // pointer movement in the frame, screen pixels (+: right)
    float parentX;  // world x of the player's parent (0: at the root)
    float expectX;  // local x after the frame
};

class LaneLimits : public GameTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneLimits, SteeringStaysWithinTheLane) {
    const LaneCase& c = GetParam();
    RunSetup setup;
    setup.playerStart = {c.startX + c.parentX, 0.0f, 0.0f};
    RunScene r = buildRun(setup);
    if (c.parentX != 0.0f) {
        auto& track = engine().scene().createObject("Track");
        track.transform().setPosition({c.parentX, 0.0f, 0.0f});
        r.player->transform().setParent(&track.transform(), true);
    }
    frames(1);
    press(*r.gm, kCentrePx);
    dragTo(kCentrePx + c.dragPx);
    EXPECT_NEAR(r.player->transform().localPosition().x, c.expectX, 1e-4) << c.label;
    if (c.expectX == 13.0f || c.expectX == -3.0f) {
        EXPECT_EQ(r.player->transform().localPosition().x, c.expectX) << c.label << ": the limit is exact";
    }
}

const float kStepX = 18.0f * kWorldPerPixel * kSens; // 18 pixels of drag

INSTANTIATE_TEST_SUITE_P(
    GameManager, LaneLimits,
    ::testing::Values(LaneCase{"left at the left limit does nothing", -3.0f, -18.0f, 0.0f, -3.0f},
                      LaneCase{"right from the left limit moves", -3.0f, 18.0f, 0.0f, -3.0f + kStepX},
                      LaneCase{"right at the right limit does nothing", 13.0f, 18.0f, 0.0f, 13.0f},
                      LaneCase{"left from the right limit moves", 13.0f, -18.0f, 0.0f, 13.0f - kStepX},
                      LaneCase{"a big drag ends the frame at exactly 13", 12.9f, 540.0f, 0.0f, 13.0f},
                      LaneCase{"a big drag left ends the frame at exactly -3", -2.9f, -540.0f, 0.0f, -3.0f},
                      LaneCase{"a drag to the right moves to +x", 5.0f, 18.0f, 0.0f, 5.0f + kStepX},
                      LaneCase{"a drag to the left moves to -x", 5.0f, -18.0f, 0.0f, 5.0f - kStepX},
                      LaneCase{"the lane is the local x under a parent", 12.0f, 100.0f, 100.0f, 13.0f}),
    [](const ::testing::TestParamInfo<LaneCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(GameManagerTest, ADragAcrossTheWholeScreenCarriesThePlayerAcrossTheLaneOnce) {
    RunSetup setup;
    setup.playerStart = {-3.0f, 0.0f, 0.0f};
    RunScene r = buildRun(setup);
    frames(1);
    press(*r.gm, 0.0f);
    for (int i = 1; i <= 30; ++i) dragTo(kScreenWidth * i / 30.0f);
    // The input camera sees 3 units across the screen: 3 × 5.25 = 15.75 of the lane's 16.
    EXPECT_NEAR(r.player->transform().position().x, -3.0f + kInputViewWidth * kSens, 1e-3);
    // A still finger does not steer.
    frames(10);
    EXPECT_NEAR(r.player->transform().position().x, -3.0f + kInputViewWidth * kSens, 1e-3);
}

TEST_F(GameManagerTest, TheEndOfLaneGlideWaitsForTheFingerAndTakesThePlayerToX4InOneSecond) {
    RunSetup setup;
    setup.playerStart = {10.0f, 0.0f, 0.0f};
    RunScene r = buildRun(setup);
    frames(1);
    press(*r.gm, kCentrePx);
    frames(1);
    r.gm->drag_stopper = true;

    // Steering is off, and the glide does not start while the finger stays down.
    for (int i = 1; i <= 20; ++i) dragTo(kCentrePx + 10.0f * i);
    frames(60);
    EXPECT_FLOAT_EQ(r.player->transform().position().x, 10.0f);
    EXPECT_TRUE(r.gm->drag_stopper);
    EXPECT_FALSE(r.gm->game_Finished);

    release(*r.gm);
    const float zAtRelease = r.player->transform().position().z;
    float previousX = 10.0f;
    for (int i = 1; i <= 58; ++i) {
        frames(1);
        const float x = r.player->transform().position().x;
        EXPECT_LE(x, previousX) << "frame " << i << " of the glide";
        EXPECT_GT(x, 4.0f) << "frame " << i << " of the glide";
        previousX = x;
    }
    EXPECT_FALSE(r.gm->game_Finished) << "under a second after the finger came up";
    EXPECT_TRUE(r.gm->drag_stopper);
    frames(3);
    EXPECT_TRUE(r.gm->game_Finished) << "a second after the finger came up";
    EXPECT_FALSE(r.gm->drag_stopper);
    // A glide was started on every finger-up frame until the first one completed; the later ones,
    // each from where the earlier ones had taken the player, run on to the same x 4.
    EXPECT_LT(r.player->transform().position().x, 5.0f);
    frames(70);
    EXPECT_FLOAT_EQ(r.player->transform().position().x, 4.0f);
    EXPECT_FALSE(engine().service<platform::tween::TweenSystem>().isTweening(*r.player));
    EXPECT_TRUE(r.gm->game_Finished);
    // The glide moves x only: the run goes on forward meanwhile.
    EXPECT_NEAR(r.player->transform().position().z - zAtRelease, 28.0f * 131 * kStep, 1e-2);
}

struct StartCase {
    int levelIndex;
    int expectLevel;  // the level object switched on
    float playerZ;
    float perfumeZ;
    bool warns;
};

class LevelStart : public GameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStart, TheFirstFrameSwitchesOnTheChosenLevelObjectAndPlacesTheFirstLevel) {
    const StartCase& c = GetParam();
    RunSetup setup;
    setup.levelIndex = c.levelIndex;
    setup.levelObjects = 3;
    setup.playerStart = {5.0f, 1.0f, 0.0f};
    setup.perfumeStart = {6.0f, 2.0f, 3.0f};
    RunScene r = buildRun(setup);
    frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.levels[i]->activeSelf(), i == c.expectLevel) << "level object " << i;
    EXPECT_EQ(r.gm->currentLevelObject.get(), r.levels[c.expectLevel]);
    EXPECT_EQ(r.player->transform().position(), glm::vec3(5.0f, 1.0f, c.playerZ));
    EXPECT_EQ(r.perfume->transform().position(), glm::vec3(6.0f, 2.0f, c.perfumeZ));
    EXPECT_EQ(logCount("is beyond levelList") == 1, c.warns);
}

INSTANTIATE_TEST_SUITE_P(GameManager, LevelStart,
                         ::testing::Values(StartCase{0, 0, -19.92f, -16.93f, false}, StartCase{1, 1, 0.0f, 3.0f, false},
                                           StartCase{2, 2, 0.0f, 3.0f, false},
                                           StartCase{7, 0, -19.92f, -16.93f, true}));

} // namespace
} // namespace game_test

namespace {

// Counts the trigger contacts that reach its object.
class ContactCounter : public platform::core::Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(ContactCounter)
public:
    int contacts = 0;
    void onTriggerBegin(platform::physics::Collider&) override { ++contacts; }
};

} // namespace

SCENTSTACK_REGISTER(ContactCounter, platform::core::Behaviour, "GameManagerTestContactCounter")

namespace game_test {

TEST_F(GameTest, TheFirstLevelsStartPositionsArePlacedNotTravelled) {
    RunSetup setup;
    setup.levelIndex = 0;
    RunScene r = buildRun(setup);
    // A thin trigger between where the scene put the player (z 0) and its start (z -19.92).
    auto& gate = engine().scene().createObject("Gate");
    gate.transform().setPosition({5.0f, 0.0f, -10.0f});
    auto& box = gate.add<platform::physics::BoxCollider>();
    box.setSize({20.0f, 4.0f, 0.2f});
    box.setIsTrigger(true);
    r.player->add<platform::physics::BoxCollider>().setSize({1.0f, 1.0f, 1.0f});
    auto& counter = r.player->add<ContactCounter>();
    // One physics step sees the player where the scene put it before the run controller starts.
    r.gm->setEnabled(false);
    frames(1);
    r.gm->setEnabled(true);
    frames(3);
    EXPECT_FLOAT_EQ(r.player->transform().position().z, GameManager::kFirstLevelPlayerZ);
    EXPECT_EQ(counter.contacts, 0) << "the move to the start position swept through a trigger";
}

} // namespace game_test
