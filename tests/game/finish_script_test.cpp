// The finish: its first-frame values, the first eight bottles to the hands and the platform's
// turn, the tower beyond them and the camera lift, the countdown and the win by time with its
// 3 s cut, the loss, the platform's spin, a bottle received once, and a run that wins with every
// bottle sold.
#include "game/station_fixture.h"

#include "kit/managers/level_manager.h"

namespace game_test {
namespace {

using platform::core::SceneObject;
using platform::services::HapticKind;

// The platform and the tower base stand well apart in x, so a bottle sent to the wrong one misses
// its expected place by about 26 units. Several tests repeat the base's x of 5.86 as the x the
// camera moves to.
constexpr glm::vec3 kPlatformAt{-20.0f, kPlayerY, 500.0f};
constexpr glm::vec3 kBaseAt{5.86f, kBottleY, 505.0f};

// Compares axis by axis, so a failure names the axis that is off. The default tolerance suits
// things at rest; a bottle checked while it is still being moved needs a wider one.
void expectNear(glm::vec3 a, glm::vec3 b, const std::string& what, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Arrivals are made by calling the finish's trigger hook directly, so counts and flags can be
// checked before any frame runs. Flights, turns and the countdown need frames() afterwards.
class FinishTest : public StationTest {
protected:
    // The run with the player at z `playerZ`, the finish and a zone (its first frames run).
    FinishScript& makeFinish(float playerZ = 300.0f) {
        makeStationRun({5.0f, kPlayerY, playerZ});
        FinishScript& f = finish(kPlatformAt, kBaseAt);
        zone(1, kBaseAt);
        // This frame already applies the finish's rules to `playerZ`. Built at 485 with no bottle,
        // the finish comes back with its timer cut from 4 to 1, so a test that wants the full time
        // from there sets the timer again.
        frames(1);
        fin = &f;
        clearHaptics();
        return f;
    }
    // A bottle that reaches the finish lying (or in another free state), handed over at once.
    SceneObject& arrive(const std::string& state = "lying") {
        SceneObject& b = freeBottle({5.0f, kBottleY, 488.0f}, state);
        // No physics step is involved: the bottle counts as received when this returns, wherever
        // it was placed.
        fin->onTriggerBegin(colliderOf(b));
        return b;
    }
    // With the default count the hands are exactly full, so the next arrive() is the ninth bottle
    // and starts the tower. No frame runs here, so all eight are still on their way.
    void fillHands(int count = 8) {
        for (int i = 0; i < count; ++i) arrive();
    }
    SceneObject& platform() const { return *fin->hand_platform; }

    // Null until makeFinish has run, and pointed at the new finish by each further call. Tests
    // that call finish() themselves leave it null and must not use arrive(), fillHands() or
    // platform().
    FinishScript* fin = nullptr;
};

TEST_F(FinishTest, TheFirstFrameFixesTheOffsetsTheCountdownAndThePlaces) {
    makeStationRun();
    FinishScript& f = finish(kPlatformAt, kBaseAt);
    // Both values are set to something the finish does not use, which shows that the first frame
    // overwrites them.
    f.timer = 10.0f;
    f.hand_offset = {9.0f, 9.0f, 9.0f};
    frames(1);
    EXPECT_EQ(f.hand_offset, glm::vec3(-0.72f, 1.4f, -3.0f));
    EXPECT_FLOAT_EQ(f.timer, 4.0f);
    EXPECT_EQ(f.finish_stack_pos, kBaseAt);
    // In numbers: x is -20 - 0.72 = -20.72, y is kPlayerY + 1.4 and z is 500 + 4 - 3 = 501.
    expectNear(f.hand_pos, kPlatformAt + glm::vec3(0.0f, 0.0f, 4.0f) + glm::vec3(-0.72f, 1.4f, -3.0f), "hand_pos");
}

TEST_F(FinishTest, TheFirstEightBottlesGoToTheHandsCarriedOnesLeavingTheStack) {
    makeFinish();
    auto carried = stackOf(3);
    frames(30);
    // Drops the haptics recorded while the stack was being set up, so the eight checked below come
    // from the arrivals alone.
    clearHaptics();
    int count = 0;
    // A free bottle's state makes no difference to the finish. These five and the three carried
    // ones make up the eight.
    for (const char* state : {"lying", "sold", "deposited", "lying", "sold"}) {
        SceneObject& b = arrive(state);
        ++count;
        EXPECT_TRUE(script(b).is_finished) << state;
        EXPECT_EQ(fin->perfume_count, count);
        EXPECT_TRUE(fin->timer_Has_Started);
    }
    // Goes from the front of the stack back to index 0, so taking a bottle out does not shift the
    // index of those still to come.
    for (int i = 2; i >= 0; --i) {
        SceneObject& b = *carried[static_cast<size_t>(i)];
        fin->onTriggerBegin(colliderOf(b));
        ++count;
        EXPECT_FALSE(script(b).is_picked);
        EXPECT_TRUE(script(b).is_finished);
        EXPECT_EQ(stack->stackIndexOf(b), -1) << "a carried bottle leaves the stack";
        EXPECT_EQ(fin->perfume_count, count);
    }
    EXPECT_EQ(count, 8);
    EXPECT_TRUE(stack->stack_list.empty());
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>(8, HapticKind::MediumImpact));

    // 40 frames are 0.67 s, enough for the last bottle's 0.3 s flight and its turn. The parent is
    // asserted before it is followed, since a bottle left at the root has none.
    frames(40);
    for (const auto& o : engine().scene().objects()) {
        if (!o->get<PerfumeScript>() || o->destroyRequested()) continue;
        ASSERT_TRUE(o->transform().parent()) << o->path();
        EXPECT_EQ(&o->transform().parent()->object(), &platform()) << "every handed bottle rides the platform";
    }
    EXPECT_NEAR(std::abs(yawOf(platform())), 0.0f, 0.01f) << "eight turns of 45 come full circle";
}

TEST_F(FinishTest, EachHandedBottleFliesToTheHandAndTurnsThePlatformOnByFortyFive) {
    // A carried bottle's turn takes 0.05 s, a free one's 0.1 s: 3 frames more.
    int turnedAfter[2] = {0, 0};
    for (int carriedCase = 0; carriedCase < 2; ++carriedCase) {
        makeFinish();
        SceneObject* b = nullptr;
        if (carriedCase) {
            b = stackOf(1)[0];
            frames(30);
            fin->onTriggerBegin(colliderOf(*b));
        } else {
            b = &arrive("sold");
        }
        int f = 0;
        // The 60 frame cap ends the loop if the platform never reaches 45 degrees; the checks on
        // the frame counts then fail instead of the test hanging.
        while (std::abs(yawOf(platform()) - 45.0f) > 0.01f && f < 60) {
            frames(1);
            ++f;
            if (f == 18) expectNear(pos(*b), fin->hand_pos, "at the hand after 0.3 s", 0.05f);
        }
        turnedAfter[carriedCase] = f;
        EXPECT_EQ(&b->transform().parent()->object(), &platform()) << "it turns with the platform";
        // Half a second more would show a second turn, which would take the yaw on to 90.
        frames(30);
        EXPECT_NEAR(yawOf(platform()), 45.0f, 0.01f) << "one turn per bottle";
    }
    // 0.3 s of flight and 0.05 s of turn are 0.35 s, or 21 frames; the bound leaves one to spare.
    EXPECT_GE(turnedAfter[1], 20);
    EXPECT_EQ(turnedAfter[0] - turnedAfter[1], 3);
}

TEST_F(FinishTest, FromTheNinthOnBottlesPileOntoTheTowerAndStayListed) {
    makeFinish(470.0f);
    auto carried = stackOf(3);
    frames(30);
    fin->timer = 3.0f;
    fillHands();
    clearHaptics();
    // The frontmost bottle arrives first: it is not the stack's first and loses its collider.
    SceneObject& ninth = *carried[2];
    fin->onTriggerBegin(colliderOf(ninth));
    EXPECT_EQ(fin->perfume_count, 9);
    EXPECT_FALSE(fin->timer_Has_Started) << "the countdown stops";
    EXPECT_FALSE(script(ninth).is_picked);
    EXPECT_TRUE(script(ninth).is_finished);
    EXPECT_EQ(stack->stackIndexOf(ninth), 2) << "a tower bottle stays listed";
    EXPECT_FALSE(ninth.get<platform::physics::CapsuleCollider>()->enabled());
    // carried[0] is the first in the stack, so of the two tower bottles only the ninth loses its
    // collider. Both still give a haptic.
    SceneObject& tenth = *carried[0];
    fin->onTriggerBegin(colliderOf(tenth));
    EXPECT_TRUE(tenth.get<platform::physics::CapsuleCollider>()->enabled()) << "the stack's first keeps touching";
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>(2, HapticKind::MediumImpact));
    frames(20);
    expectNear(pos(ninth), kBaseAt, "the ninth on the base");
    expectNear(pos(tenth), kBaseAt + glm::vec3(0.0f, 4.15f, 0.0f), "the tenth 4.15 above");
    EXPECT_EQ(stack->stack_list.size(), 3u);
    frames(300);
    EXPECT_FALSE(fin->is_completed) << "no win by time once the tower has begun";
    EXPECT_FALSE(fin->timer_Has_Started);
}

TEST_F(FinishTest, TowerBottlesLiftTheCameraOnlyBeyond480) {
    // The limit is strict: 480 itself leaves the camera following, 481 detaches it.
    for (float z : {480.0f, 481.0f}) {
        makeFinish(z);
        fillHands();
        SceneObject& camera = *run.gm->gameCamera;
        // A copy taken after the hands are full and before the ninth arrives, so both lifts are
        // measured from the same height: 9 after one tower bottle, 18 after two.
        const glm::vec3 was = pos(camera);
        arrive();
        frames(60);
        if (z > 480.0f) {
            EXPECT_FALSE(follow->isFollowing) << z;
            expectNear(pos(camera), {5.86f, was.y + 9.0f, 480.0f}, "the camera over the tower");
            arrive();
            frames(60);
            EXPECT_NEAR(pos(camera).y, was.y + 18.0f, 1e-3f) << "each tower bottle lifts it by 9 more";
        } else {
            EXPECT_TRUE(follow->isFollowing) << z;
            expectNear(pos(camera), was, "the camera stays");
        }
    }
}

TEST_F(FinishTest, TheCountdownRunsBeyond450AndWinsOnlyBeyond480) {
    FinishScript& f = makeFinish(440.0f);
    arrive();
    frames(60);
    EXPECT_FLOAT_EQ(f.timer, 4.0f) << "not before z 450";
    playerTo(460.0f);
    frames(60);
    EXPECT_NEAR(f.timer, 3.0f, 1e-3f);
    // 4 s against the 3 s left takes the timer to about -1. Running out is not enough by itself:
    // the finish keeps waiting, and the first frame with the player beyond 480 wins.
    frames(240);
    EXPECT_LT(f.timer, 0.0f);
    EXPECT_FALSE(f.is_completed) << "the win needs z beyond 480";
    EXPECT_EQ(ends->completed, 0);
    playerTo(480.5f);
    frames(1);
    EXPECT_TRUE(f.is_completed);
    EXPECT_FALSE(f.timer_Has_Started);
    EXPECT_EQ(ends->completed, 1);
    EXPECT_TRUE(Reusable::Managers::LevelManager::Instance()->levelCompleted);
    EXPECT_TRUE(tweening(*run.gm->multiplier_list[0])) << "the first zone blinks";
    frames(120);
    EXPECT_TRUE(tweening(*run.gm->multiplier_list[0])) << "endlessly";
    EXPECT_EQ(ends->completed, 1) << "won once";
}

// The countdown adds up frame times without their rounding adding a frame: 4 s is 240 frames at
// 60 frames a second, 40 at 10 and 1200 at 300, and the cut of 3 s leaves exactly 1 s.
TEST_F(FinishTest, TheCountdownEndsOnTheFrameItsLengthNames) {
    for (int fps : {10, 60, 144, 300}) {
        for (bool cut : {false, true}) {
            FinishScript& f = makeFinish(485.0f); // beyond 480 with no bottle: the first frame cut 3 s
            ASSERT_TRUE(f.timer_adjusted);
            if (!cut) f.timer = 4.0f;
            arrive();
            const float step = 1.0f / static_cast<float>(fps);
            int framesRun = 0;
            // Ten seconds is well over the longest countdown of 4 s, so a countdown that never
            // ends fails the check below instead of looping forever.
            while (!f.is_completed && framesRun < 10 * fps) {
                frames(1, step);
                ++framesRun;
            }
            // At 144 frames a second this expects 576 frames in full and 144 after the cut. The
            // comparison is exact, so ending even one frame late fails.
            EXPECT_EQ(framesRun, cut ? fps : 4 * fps) << fps << " fps" << (cut ? ", cut" : "");
        }
    }
}

TEST_F(FinishTest, WithNoZoneListedTheWinByTimeStillCompletesAndSaysWhatIsMissing) {
    FinishScript& f = makeFinish(485.0f);
    run.gm->multiplier_list.clear();
    f.timer = 0.5f;
    arrive();
    frames(60);
    EXPECT_TRUE(f.is_completed);
    EXPECT_EQ(ends->completed, 1);
    // Matches the message text with the object's name in it, so rewording the log line breaks this
    // test. A count of 1 also shows it is not repeated on later frames.
    EXPECT_EQ(logCount("FinishScript on \"Finish\": the run controller's multiplier_list has no zone 0 to light"), 1);
}

TEST_F(FinishTest, BeyondZ480TheCountdownIsCutByThreeSecondsOnceIfAtMostEightBottlesCome) {
    struct Case {
        int carried;
        int deposited;
        bool cut;
    };
    // Carried and deposited bottles are added up: 5 + 3 = 8 still gets the cut, while 6 + 3 and 0
    // + 9 make nine and do not.
    for (Case c : {Case{0, 0, true}, Case{5, 3, true}, Case{6, 3, false}, Case{0, 9, false}}) {
        FinishScript& f = makeFinish(400.0f); // the stack well short of the finish
        stackOf(c.carried);
        // Must come after makeFinish, because the run controller's first frame resets
        // deposited_perfume to 0.
        run.gm->deposited_perfume = c.deposited;
        frames(5);
        EXPECT_FLOAT_EQ(f.timer, 4.0f);
        playerTo(481.0f);
        frames(1);
        EXPECT_EQ(f.timer_adjusted, c.cut) << c.carried << "+" << c.deposited;
        EXPECT_FLOAT_EQ(f.timer, c.cut ? 1.0f : 4.0f) << c.carried << "+" << c.deposited;
        // A second cut would take 1 to -2 and a running countdown would take it to 0; neither
        // happens.
        frames(60);
        EXPECT_FLOAT_EQ(f.timer, c.cut ? 1.0f : 4.0f) << "once, and no countdown without a bottle";
        EXPECT_FALSE(f.is_completed);
    }
}

TEST_F(FinishTest, EightBottlesWinByTimeAndANinthStopsTheCountdownEvenWhenNearlyOut) {
    for (bool ninth : {false, true}) {
        FinishScript& f = makeFinish(485.0f);
        ASSERT_TRUE(f.timer_adjusted) << "the cut was spent on the first frame";
        f.timer = 4.0f;
        fillHands();
        // About 234 frames, which leaves roughly 0.1 s on the timer. The 30 frames below are 0.5
        // s, so only a stopped countdown survives them.
        frames(static_cast<int>(3.9f / kStep));
        EXPECT_GT(f.timer, 0.0f);
        EXPECT_FALSE(f.is_completed);
        if (ninth) arrive();
        frames(30);
        EXPECT_EQ(f.is_completed, !ninth) << (ninth ? "nine" : "eight");
        EXPECT_EQ(run.gm->is_level_up, ninth) << "the ninth, on the base, reaches the zone around it";
        EXPECT_EQ(ends->completed, 1) << "won once either way";
    }
}

TEST_F(FinishTest, WithNoBottleThePlayerPassing493LosesOnce) {
    FinishScript& f = makeFinish(493.0f);
    frames(10);
    EXPECT_FALSE(f.level_failed) << "493 itself is not beyond";
    // Just past the limit, to show that the comparison is strict.
    playerTo(493.01f);
    frames(1);
    EXPECT_TRUE(f.level_failed);
    EXPECT_EQ(ends->failed, 1);
    EXPECT_TRUE(Reusable::Managers::LevelManager::Instance()->gameOver);
    playerTo(520.0f);
    frames(30);
    EXPECT_EQ(ends->failed, 1);

    FinishScript& g = makeFinish(470.0f);
    // The bottle has to arrive before the player passes 493; from then on passing it no longer
    // loses.
    arrive();
    playerTo(500.0f);
    frames(10);
    EXPECT_FALSE(g.level_failed) << "a bottle arrived";
}

TEST_F(FinishTest, ALostLevelIsNotWonByTheCountdownAfterwards) {
    FinishScript& f = makeFinish(494.0f);
    frames(1);
    ASSERT_EQ(ends->failed, 1);
    arrive(); // a late bottle from the road
    // 5 s outlasts even an uncut countdown, so the finish does reach its own win while the level
    // manager keeps the loss.
    frames(5 * 60);
    EXPECT_TRUE(f.is_completed) << "the finish's own state moves on";
    EXPECT_EQ(ends->completed, 0) << "but the lost level is not turned into a won one";
    EXPECT_FALSE(Reusable::Managers::LevelManager::Instance()->levelCompleted);
}

TEST_F(FinishTest, OnceThePlayerIsInThePlatformSpinsBy25DegreesPerSecondPerZone) {
    struct Case {
        bool handsCompleted;
        int zones;
        float degrees; // after 1 s
    };
    for (Case c : {Case{false, 3, 0.0f}, Case{true, 0, 0.0f}, Case{true, 1, 25.0f}, Case{true, 3, 75.0f}}) {
        makeFinish();
        run.gm->hands_completed = c.handsCompleted;
        run.gm->endGameMultiplier = c.zones;
        // One second keeps the largest case at 3 x 25 = 75 degrees, short of a full circle, so the
        // yaw can be compared directly.
        frames(60);
        EXPECT_NEAR(yawOf(platform()), c.degrees, 0.05f) << c.handsCompleted << " " << c.zones;
    }
}

TEST_F(FinishTest, ABottleHandedOverAlreadyIsNotReceivedAgain) {
    makeFinish();
    SceneObject& b = arrive("sold");
    frames(40);
    fin->onTriggerBegin(colliderOf(b));
    EXPECT_EQ(fin->perfume_count, 1);
    EXPECT_EQ(newHaptics().size(), 1u);
    // The platform's turn carries handed bottles through the finish again: still counted once.
    for (int i = 0; i < 9; ++i) arrive();
    frames(40);
    // One and nine more: seven of them fill the hands and the last two go to the tower.
    EXPECT_EQ(fin->perfume_count, 10);
    fin->onTriggerBegin(colliderOf(b));
    EXPECT_EQ(fin->perfume_count, 10);
}

TEST_F(FinishTest, NineSoldBottlesAndAnEmptyStackStillWinThroughAZone) {
    makeStationRun({5.0f, kPlayerY, 470.0f});
    FinishScript& f = finish(kPlatformAt, kBaseAt);
    zone(1, kBaseAt);
    zone(2, kBaseAt + glm::vec3(0.0f, 4.15f, 0.0f));
    std::vector<SceneObject*> sold;
    // The bottles stand at z 440 down to 392 and nothing hands them over, so here they reach the
    // finish by themselves as frames run. The one at 392 is the last to arrive and so becomes the
    // ninth.
    for (int i = 0; i < 9; ++i) sold.push_back(&freeBottle({16.0f, kBottleY, 440.0f - 6.0f * i}, "sold"));
    frames(180);
    EXPECT_TRUE(stack->stack_list.empty());
    EXPECT_EQ(f.perfume_count, 9);
    SceneObject& last = *sold.back();
    EXPECT_TRUE(last.get<platform::physics::CapsuleCollider>()->enabled()) << "with no stack it keeps its collider";
    expectNear(pos(last), kBaseAt, "on the base");
    EXPECT_EQ(ends->completed, 1) << "the zone around the base wins";
    // Zone 2 sits one tower step of 4.15 higher, where a tenth bottle would land, so a single
    // tower bottle reaches zone 1 only.
    EXPECT_EQ(run.gm->endGameMultiplier, 1);
    EXPECT_TRUE(run.gm->is_level_up);
    EXPECT_EQ(script(last).lastMultiplier, 1);
    EXPECT_FALSE(f.is_completed) << "not by time";
}

} // namespace
} // namespace game_test
