// What a bottle does when it touches something: pick-ups (upright and tilted), obstacles and
// thief hands, stations, the deposit road, the markers and the finish line; and the same rules
// reached through real contacts on a running track.
#include "game/stack_fixture.h"

#include "game/camera_shake.h"
#include "app/state_dump.h"
#include "game/obstacle_hand_script.h"
#include "platform/scene/camera_noise.h"
#include "platform/scene/virtual_camera.h"

namespace game_test {
namespace {

using platform::core::Ref;
using platform::core::SceneObject;
using platform::services::HapticKind;

// Each test begins with a run already carrying two bottles and half a second of frames behind it.
// Contacts are made by calling the bottle's trigger handler directly, so a result depends on the
// flags set in the test and not on where the colliders lie.
class ContactTest : public StackTest {
protected:
    void SetUp() override {
        makeRun();
        carried = stackOf(2);
        frames(30);
    }
    platform::physics::Collider& collider(SceneObject& o) { return *o.get<platform::physics::Collider>(); }
    platform::physics::Collider& playerBody() { return collider(*run.player); }
    // A bottle lying on the track, far from everything.
    SceneObject& lying(float z = 200.0f) { return makeBottle({0.0f, kBottleY, z}); }
    // Only the first argument's handler runs; the other collider's owner is not told. In a contact
    // between two bottles, the order of the arguments therefore decides whose rules are under
    // test.
    void touch(SceneObject& bottle, platform::physics::Collider& other) { script(bottle).onTriggerBegin(other); }

    std::vector<SceneObject*> carried;
};

TEST_F(ContactTest, ALyingBottleIsPickedUpByThePlayerOrACarriedBottleOnly) {
    struct Case {
        const char* label;
        const char* by; // "player", "carried", "lying", "deposited", "sold"
        const char* own; // the touched bottle's own state
        bool picked;
    };
    // The first five rows keep the touched bottle plain and vary who touches it; the last four
    // keep the player as the toucher and vary the touched bottle's own state. A pick-up needs both
    // sides to qualify.
    const Case cases[] = {
        {"by the player", "player", "lying", true},
        {"by a carried bottle", "carried", "lying", true},
        {"by a lying bottle", "lying", "lying", false},
        {"by a deposited bottle", "deposited", "lying", false},
        {"by a sold bottle", "sold", "lying", false},
        {"a deposited bottle", "player", "deposited", false},
        {"a sold bottle", "player", "sold", false},
        {"a stolen bottle", "player", "stolen", false},
        {"a bottle handed over at the finish", "player", "finished", false},
    };
    for (const Case& c : cases) {
        SceneObject& b = lying();
        PerfumeScript& s = script(b);
        // "lying" matches none of the four comparisons below, so it leaves every flag false, which
        // is the one state that can be picked up.
        const std::string own = c.own;
        s.is_deposited = own == "deposited";
        s.is_sold = own == "sold";
        s.is_stolen = own == "stolen";
        s.is_finished = own == "finished";
        const std::string by = c.by;
        platform::physics::Collider* other = nullptr;
        if (by == "player") other = &playerBody();
        else if (by == "carried") other = &collider(*carried[1]);
        else {
            // The toucher stands at z 400, well away from the touched bottle at z 200, so the two
            // meet only through the direct call. For "lying" both of its flags stay false.
            SceneObject& o = lying(400.0f);
            script(o).is_deposited = by == "deposited";
            script(o).is_sold = by == "sold";
            other = &collider(o);
        }
        // Read afresh for each case because the pick-ups accumulate: the stack grows from 2 to 3
        // to 4 over the first two rows and must then stay at 4.
        const size_t before = stack->stack_list.size();
        touch(b, *other);
        EXPECT_EQ(stack->stack_list.size(), before + (c.picked ? 1 : 0)) << c.label;
        EXPECT_EQ(s.is_picked, c.picked) << c.label;
    }
    // A carried bottle touching another carried bottle changes nothing.
    const auto before = entries();
    touch(*carried[0], collider(*carried[1]));
    EXPECT_EQ(entries(), before);
}

TEST_F(ContactTest, ATiltedBottleIsStraightenedOnlyByThePlayerOrABottleStillOnTheStack) {
    struct Case {
        const char* label;
        const char* by;
        bool picked;
    };
    // The "carried sold" toucher has is_picked and is_sold both set, which shows that is_picked
    // alone does not let a bottle straighten another one.
    for (Case c : {Case{"the player", "player", true}, Case{"a carried bottle", "carried", true},
                   Case{"a lying bottle", "lying", false}, Case{"a carried bottle marked sold", "carried sold", false},
                   Case{"a deposited bottle", "deposited", false}}) {
        SceneObject& b = lying();
        b.transform().setEulerAngles({0.0f, 0.0f, 35.0f});
        script(b).is_rotated = true;
        const std::string by = c.by;
        platform::physics::Collider* other = &playerBody();
        if (by == "carried") other = &collider(*carried[1]);
        if (by != "player" && by != "carried") {
            SceneObject& o = lying(400.0f);
            script(o).is_picked = by == "carried sold";
            script(o).is_sold = by == "carried sold";
            script(o).is_deposited = by == "deposited";
            other = &collider(o);
        }
        touch(b, *other);
        EXPECT_EQ(script(b).is_picked, c.picked) << c.label;
        // The tilt flag must clear exactly when the bottle is picked; a refused bottle stays both
        // tilted and pickable.
        EXPECT_EQ(script(b).is_rotated, !c.picked) << c.label;
        // Compares two truths: a picked bottle must be the last entry, and a refused one must not
        // be.
        EXPECT_EQ(stack->stack_list.back().get() == &b, c.picked) << c.label;
    }
    frames(20);
    // The last entry is the bottle picked by the carried one, since the three later cases were
    // refused. The quaternion's w is the cosine of half the angle: about 0.954 at 35 degrees and 1
    // when upright. The absolute value is needed because q and -q are the same rotation.
    EXPECT_LT(1.0f - std::abs(stack->stack_list.back()->transform().rotation().w), 1e-5f);
}

TEST_F(ContactTest, AnObstacleKnocksACarriedBottleOffAndShakesTheCamera) {
    auto& rig = engine().scene().createObject("CameraRig");
    rig.add<platform::scene::VirtualCamera>();
    auto& noise = rig.add<platform::scene::CameraNoise>();
    auto& shake = rig.add<CameraShake>();
    run.gm->camShake = &shake;
    frames(1);
    shake.StopNoise(); // a rig at rest
    auto& obstacle = marker("Obstacle");

    SceneObject& free = lying();
    touch(free, obstacle);
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 0.0f) << "a lying bottle ignores obstacles";

    clearHaptics();
    // The bottle is destroyed within the frames run below, after which carried[1] would dangle.
    // The Ref turns false instead, so it is the only handle used from then on.
    Ref<SceneObject> front(carried[1]);
    touch(*carried[1], obstacle);
    EXPECT_FALSE(script(*carried[1]).is_picked);
    EXPECT_EQ(entries(), std::vector<SceneObject*>{carried[0]});
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>{HapticKind::MediumImpact});
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 3.0f);
    EXPECT_FLOAT_EQ(noise.frequencyGain, 3.0f);
    // 15 frames are 0.25 s, just past the 0.2 s shake.
    frames(15);
    EXPECT_FALSE(front) << "shrunk away";
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 0.0f) << "the shake stops after 0.2 s";
}

TEST_F(ContactTest, AThiefHandTakesACarriedBottleAlongWithIt) {
    auto& rigParent = engine().scene().createObject("HandRig");
    auto& handBody = marker("Hand", {20.0f, 6.0f, 80.0f}, &rigParent);
    auto& hand = handBody.object().add<ObstacleHandScript>();
    hand.gameMng = run.gm;

    touch(lying(), handBody);
    EXPECT_FALSE(hand.i_stole_it) << "a lying bottle is not taken";

    SceneObject& taken = *carried[1];
    // Taken before the touch, because the contact itself changes the bottle's parent and a lost
    // world position would show at once.
    const glm::vec3 at = pos(taken);
    touch(taken, handBody);
    const PerfumeScript& s = script(taken);
    EXPECT_TRUE(s.is_stolen);
    EXPECT_FALSE(s.is_picked);
    EXPECT_EQ(s.thiefHand.get(), &handBody.object());
    EXPECT_TRUE(hand.i_stole_it);
    // The bottle becomes a sibling of the hand, not its child, so its place behind the hand has to
    // be set by the frame step, as the check after one frame shows.
    EXPECT_EQ(taken.transform().parent(), &rigParent.transform());
    EXPECT_EQ(pos(taken), at) << "re-parenting keeps the world position";
    EXPECT_EQ(entries(), std::vector<SceneObject*>{carried[0]});
    frames(1);
    EXPECT_NEAR(pos(taken).z, pos(handBody.object()).z - 1.9f, 1e-4f) << "it trails the hand";
}

TEST_F(ContactTest, AStationFillsACarriedBottleOnceAndSlowsTheRunMeanwhile) {
    auto& station = marker("Station");
    SceneObject& b = *carried[1];

    SceneObject& free = lying();
    run.gm->PlayerSpeed = 28.0f;
    touch(free, station);
    EXPECT_FALSE(script(free).is_full) << "a station does nothing to a lying bottle";
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f);

    clearHaptics();
    b.transform().setLocalScale(glm::vec3(9.0f)); // mid-pulse: the zero-length tween sets it back to 5 first
    touch(b, station);
    EXPECT_TRUE(script(b).is_full);
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 20.0f);
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>{HapticKind::SoftImpact});
    // The peak falls on no fixed frame, so the scale is sampled after each one and may miss 7 by a
    // little. Had the scale of 9 survived into the first sample, the largest value would be 9 and
    // the check would fail.
    float largest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        largest = std::max(largest, b.transform().localScale().x);
    }
    EXPECT_NEAR(largest, 7.0f, 0.1f) << "a pulse to 7";
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 5.0f);

    clearHaptics();
    // The same station now takes the other branch: is_full is set, so the speed goes from 20 back
    // to 28 with no haptic and no new pulse.
    touch(b, station);
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f) << "a full bottle sets the run speed back";
    EXPECT_TRUE(newHaptics().empty());
    EXPECT_FALSE(tweening(b));
}

TEST_F(ContactTest, ADepositedBottleReachingTheRoadIsSold) {
    auto& road = marker("DepositRoad");
    SceneObject& free = lying();
    touch(free, road);
    EXPECT_FALSE(script(free).is_sold);

    SceneObject& b = lying();
    script(b).is_deposited = true;
    script(b).is_entered = true;
    b.transform().setLocalScale(glm::vec3(7.5f));
    touch(b, road);
    EXPECT_FALSE(script(b).is_deposited);
    EXPECT_TRUE(script(b).is_sold);
    // 13 frames are about 0.22 s, enough for the scale to return from 7.5 to 5. The position is
    // read only after that, and one more frame must move the bottle 40 / 60, about 0.667, along z.
    frames(13);
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 5.0f);
    const float z = pos(b).z;
    frames(1);
    EXPECT_NEAR(pos(b).z - z, 40.0f * kStep, 1e-4f);
}

TEST_F(ContactTest, MarkersReArmTheGatesAndSetTheSpeed) {
    // The flags are raised by hand so that clearing them shows. The bottle that touches the marker
    // is not on the stack, yet the carried bottles and the stack itself must all be re-armed.
    for (auto* b : carried) script(*b).is_entered = true;
    stack->is_Entered = true;
    auto& falser = marker("falser");
    Ref<SceneObject> falserRef(falser.object());
    touch(lying(), falser); // any bottle, carried or not
    for (auto* b : carried) EXPECT_FALSE(script(*b).is_entered);
    EXPECT_FALSE(stack->is_Entered);
    EXPECT_FALSE(falserRef) << "the marker is used up";

    run.gm->PlayerSpeed = 20.0f;
    touch(*carried[0], marker("slower"));
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 20.0f);
    touch(lying(), marker("faster"));
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f);
    touch(*carried[0], marker("Woman"));
    EXPECT_EQ(entries(), carried);
}

TEST_F(ContactTest, TheFinishLineIsUsedUpByTheFirstBottleAndStopsSteering) {
    auto& line = marker("Finish_Line");
    Ref<SceneObject> lineRef(line.object());
    touch(*carried[1], line);
    // No frame has run since the touch, so the Ref must read as empty as soon as the marker is
    // used up.
    EXPECT_FALSE(lineRef);
    EXPECT_TRUE(run.gm->drag_stopper);
}

TEST_F(ContactTest, ABottleThatLostItsRunControllerIsNamedOnceAndDoesNothing) {
    SceneObject& b = *carried[1];
    // With the controller gone, the station contact must not lower the speed to 20. Two touches
    // and two frames must still leave a single log line.
    script(b).gameMng = nullptr;
    run.gm->PlayerSpeed = 28.0f;
    touch(b, marker("Station"));
    touch(b, marker("faster"));
    frames(2);
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f);
    EXPECT_EQ(logCount("gameMng is not set; the bottle cannot reach the stack"), 1);
}

// ---- through the physics step -------------------------------------------------------------------

class TrackContactTest : public StackTest {};

TEST_F(TrackContactTest, TheRunningPlayerAndItsStackPickUpTheBottlesInTheirWay) {
    makeRun({5.0f, kPlayerY, 0.0f});
    // One bottle in the player's path, one in the path of the first carried bottle (1.54 right), one
    // off to the side that nothing touches.
    SceneObject& first = makeBottle({5.0f, kBottleY, 20.0f});
    SceneObject& second = makeBottle({5.0f + 1.54f, kBottleY, 60.0f});
    SceneObject& aside = makeBottle({-3.0f, kBottleY, 40.0f});
    Ref<SceneObject> firstRef(first);
    run.gm->game_Started = true;
    frames(150); // 2.5 s at 28: the player passes z 70
    // The stack was empty when the player reached this bottle, so the object placed on the track
    // is replaced; the second bottle joins a stack that has an entry and keeps its identity.
    EXPECT_FALSE(firstRef) << "swapped for a fresh first bottle";
    ASSERT_EQ(stack->stack_list.size(), 2u);
    EXPECT_EQ(stack->stack_list[1].get(), &second);
    EXPECT_FALSE(script(aside).is_picked);
    // The second bottle was placed 4 ahead of the first, not swept there through anything else.
    EXPECT_NEAR(pos(second).z - pos(*stack->stack_list[0]).z, 4.0f, 1e-3f);
    EXPECT_NEAR(pos(second).y, kBottleY + 0.2f, 1e-4f);
}

// The bottle made by the pick-up moves with the frame that made it: it rides 3.07 ahead of the
// player (and 1.54 to its right) at any frame rate, not a frame's run behind.
class FirstBottleGapTest : public StackTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstBottleGapTest, TheFirstBottleRides3Point07AheadOfThePlayer) {
    const float step = 1.0f / static_cast<float>(GetParam());
    makeRun({5.0f, kPlayerY, 0.0f});
    makeBottle({5.0f, kBottleY, 20.0f});
    run.gm->game_Started = true;
    // The limit scales with the frame rate, so the wait is at most 10 s of game time at each rate.
    int f = 0;
    while (stack->stack_list.empty() && f++ < 10 * GetParam()) frames(1, step);
    ASSERT_EQ(stack->stack_list.size(), 1u);
    // Zero extra frames checks the very frame that made the bottle; three more check that the gap
    // holds. At 10 frames a second and a speed of 28, a bottle one frame late would be 2.8 off,
    // far beyond the tolerance.
    for (int more : {0, 3}) {
        frames(more, step);
        const glm::vec3 gap = pos(*stack->stack_list[0]) - pos(*run.player);
        EXPECT_NEAR(gap.z, 3.07f, 1e-3f) << "after " << more << " more frames";
        EXPECT_NEAR(gap.x, 1.54f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FirstBottleGapTest, ::testing::Values(10, 60, 300),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(TrackContactTest, AnObstacleBreaksTheRunningStackTheSameWayForTheSameSeed) {
    auto play = [this] {
        makeRun({5.0f, kPlayerY, 0.0f});
        auto bottles = stackOf(5);
        frames(30);
        // Low enough to miss the two front bottles (they ride 0.2 higher each): entry 2 hits it first.
        auto& obstacle = marker("Obstacle", {5.0f + 1.54f, 7.0f, 60.0f});
        obstacle.setSize({2.0f, 0.1f, 0.5f});
        run.gm->game_Started = true;
        int f = 0;
        while (stack->stack_list.size() == 5 && f++ < 200) frames(1);
        // Entry 2 takes the hit, and entries 3 and 4 ahead of it are lost too although they pass
        // over the obstacle: a hit cuts the stack from that entry on.
        EXPECT_EQ(entries(), std::vector<SceneObject*>({bottles[0], bottles[1]}));
        EXPECT_FALSE(script(*bottles[3]).is_picked);
        EXPECT_FALSE(script(*bottles[4]).is_picked);
        frames(60);
        auto objects = app::dumpState(engine())["objects"];
        return objects.dump();
    };
    // Each call builds its own run and plays it to the end, so the dumps match only if nothing
    // carries over from the first play into the second.
    const std::string first = play();
    const std::string second = play();
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace game_test
