// The bottle's every-frame motion (carried, deposited, sold, stolen, finished), the tilt, the fill
// and pour animations, the re-arm of the gate marks, and the four bottle templates.
#include "game/stack_fixture.h"

#include <cmath>

#include "game/obstacle_hand_script.h"
#include "platform/physics/capsule_collider.h"

namespace game_test {
namespace {

using platform::core::Ref;
using platform::core::SceneObject;
using platform::services::HapticKind;

// SetUp has already built the run and its stack when a test body begins, so the bodies only add
// bottles and set flags.
class BottleTest : public StackTest {
protected:
    void SetUp() override { makeRun(); }

    // A carried bottle: in the stack and moving with the run.
    std::vector<SceneObject*> runningStack(int count) {
        auto bottles = stackOf(count);
        // The pick-up tweens end in these 60 frames, before game_Started goes on. In the other
        // order the bottles would already travel while they settle, and a test would start from
        // moving positions.
        frames(60);
        run.gm->game_Started = true;
        return bottles;
    }
    // The part that sways is the first child of PerfumeObject, not the bottle or PerfumeObject
    // itself. This needs at least one child there, which the template test below checks.
    static SceneObject& tilt(SceneObject& bottle) {
        return script(bottle).PerfumeObject->transform().child(0).object();
    }
    static float tiltZ(SceneObject& bottle) {
        // The angle can come back in the 0 to 360 range, so a small negative tilt reads as almost
        // a full turn: 355.5 becomes -4.5.
        float z = tilt(bottle).transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(BottleTest, CarriedBottlesAdvanceWithTheRunAndCloseTheirSidewaysGapByIndex) {
    auto bottles = runningStack(6);
    const float speed = 20.0f;
    run.gm->PlayerSpeed = speed;
    // Every bottle starts 3 to the right of where it would follow to.
    std::vector<glm::vec3> before;
    for (auto* b : bottles) {
        b->transform().setPosition(pos(*b) + glm::vec3(3.0f, 0.0f, 0.0f));
        // Taken after the shift, so the gap that each bottle closes is measured from its displaced
        // place.
        before.push_back(pos(*b));
    }
    const float playerX = pos(*run.player).x;
    frames(1);
    // The share is 1 - 0.2 * index with a floor of 0.25. Index 5 would give 0 and never catch up
    // without the floor.
    const float expectedShare[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.25f, 0.25f}; // index 4 gives 0.2, raised to 0.25
    for (size_t i = 0; i < bottles.size(); ++i) {
        const glm::vec3 p = pos(*bottles[i]);
        EXPECT_NEAR(p.z - before[i].z, speed * kStep, 1e-4f) << "entry " << i;
        EXPECT_FLOAT_EQ(p.y, before[i].y) << "entry " << i;
        // Bottles update in creation order, so each one follows where the one before it is now.
        const float ahead = i == 0 ? playerX + 1.54f : pos(*bottles[i - 1]).x;
        // Traced from the player's x: every bottle starts at +4.54 and entry 0 lands on +1.54.
        // Entry 1 closes 0.8 of its gap of 3 and lands on +2.14. Entry 2 then closes 0.6 of the
        // 2.4 that separates it from entry 1's new place and lands on +3.10.
        const float expected = i == 0 ? ahead : before[i].x + (ahead - before[i].x) * expectedShare[i];
        EXPECT_NEAR(p.x, expected, 1e-4f) << "entry " << i;
    }
}

TEST_F(BottleTest, ACarriedBottleOutsideTheStackStandsLikeTheFirst) {
    runningStack(2);
    SceneObject& stray = makeBottle({-2.0f, 7.5f, 40.0f});
    // Setting the flag by hand skips PickUp, so this bottle counts as carried but has no entry in
    // stack_list. It is expected to use the first bottle's full share and reach its x within one
    // frame, keeping its own height.
    script(stray).is_picked = true;
    frames(1);
    EXPECT_NEAR(pos(stray).x, pos(*run.player).x + 1.54f, 1e-5f);
    EXPECT_FLOAT_EQ(pos(stray).y, 7.5f);
}

TEST_F(BottleTest, TheTiltFollowsTheSidewaysSpeedOnlyWhileTheRunIsOn) {
    auto bottles = runningStack(2);
    run.player->transform().setPosition(pos(*run.player) + glm::vec3(0.5f, 0.0f, 0.0f));
    frames(1); // the player's own step measures the move before the bottles run (creation order)
    EXPECT_NEAR(stack->current_speed_on_x, 0.5f, 1e-5f);
    // Half a unit to the right within one frame gives -4.5 degrees. The speed is the distance per
    // frame, not per second.
    EXPECT_NEAR(tiltZ(*bottles[0]), -4.5f, 1e-3f) << "moving right tilts by a negative angle";

    // Stopped run: nothing advances, nothing sways, the tilt keeps its last value.
    run.gm->game_Started = false;
    const glm::vec3 at = pos(*bottles[1]);
    // The player moves while the run is off, so a bottle that still followed or swayed would show
    // it in the next checks.
    run.player->transform().setPosition(pos(*run.player) + glm::vec3(2.0f, 0.0f, 0.0f));
    frames(3);
    EXPECT_EQ(pos(*bottles[1]), at);
    EXPECT_NEAR(tiltZ(*bottles[0]), -4.5f, 1e-3f);

    // Off the stack the perfume stands up again.
    script(*bottles[0]).is_picked = false;
    // The run is still off here, so standing up again depends on is_picked and not on
    // game_Started.
    frames(1);
    EXPECT_NEAR(tiltZ(*bottles[0]), 0.0f, 1e-4f);
}

// The sway and the tilt are given per 1/60 s: at 300 frames a second five frames close the
// same share of a sideways gap as one frame at 60, and a move of 0.1 a frame tilts as far as one
// of 0.5 a frame at 60.
TEST_F(BottleTest, TheSwayAndTheTiltAreTheSameAtThreeHundredFramesASecond) {
    auto bottles = runningStack(3);
    run.gm->PlayerSpeed = 0.0f;
    const float playerX = pos(*run.player).x;
    for (auto* b : {bottles[1], bottles[2]}) b->transform().setPosition(pos(*b) + glm::vec3(3.0f, 0.0f, 0.0f));
    frames(5, 1.0f / 300.0f);
    // Entry 1 follows entry 0 (fixed at the player's x + 1.54); its gap of 3 shrinks by 0.8 per 1/60 s.
    EXPECT_NEAR(pos(*bottles[1]).x - (playerX + 1.54f), 3.0f * 0.2f, 1e-4f);
    EXPECT_NEAR(pos(*bottles[0]).x, playerX + 1.54f, 1e-5f);

    const glm::vec3 at = pos(*run.player);
    for (int f = 1; f <= 5; ++f) {
        run.player->transform().setPosition(at + glm::vec3(0.1f * static_cast<float>(f), 0.0f, 0.0f));
        frames(1, 1.0f / 300.0f);
        EXPECT_NEAR(tiltZ(*bottles[0]), -4.5f, 1e-3f) << "frame " << f;
    }
}

TEST_F(BottleTest, FreeBottlesMoveByTheFirstStateThatApplies) {
    auto& handObject = engine().scene().createObject("Hand");
    handObject.transform().setPosition({20.0f, 6.0f, 80.0f});
    auto& hand = handObject.add<ObstacleHandScript>();
    hand.gameMng = run.gm;
    run.gm->game_Started = true;
    struct Case {
        const char* label;
        bool deposited, sold, stolen, finished;
        glm::vec3 expectedMove; // over one frame; NaN x: at the hand
    };
    const float d = kStep;
    // NaN marks the row whose result is a place rather than a move. It never compares equal, even
    // to itself, so the loop has to ask with isnan.
    const float atHand = std::nanf("");
    // Deposited wins over stolen, and is_finished blocks all three moves. The row with deposited,
    // stolen and finished set therefore stays put. In one frame a deposited bottle slides 35 / 60
    // = 0.583 along x and a sold one 40 / 60 = 0.667 along z.
    const Case cases[] = {
        {"lying", false, false, false, false, {0, 0, 0}},
        {"deposited", true, false, false, false, {35 * d, 0, 0}},
        {"deposited and stolen slides, never trails", true, false, true, false, {35 * d, 0, 0}},
        {"sold", false, true, false, false, {0, 0, 40 * d}},
        {"stolen", false, false, true, false, {atHand, 0, 0}},
        {"deposited and finished falls through to the stolen check", true, false, true, true, {0, 0, 0}},
        {"sold and finished", false, true, false, true, {0, 0, 0}},
        {"finished and stolen", false, false, true, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SceneObject& b = makeBottle({0.0f, kBottleY, 50.0f});
        PerfumeScript& s = script(b);
        s.is_deposited = c.deposited;
        s.is_sold = c.sold;
        s.is_stolen = c.stolen;
        s.is_finished = c.finished;
        // Each row gets the hand, also those not stolen, so only the flags decide whether the
        // bottle goes to it.
        s.thiefHand = &handObject;
        const glm::vec3 before = pos(b);
        frames(1);
        if (std::isnan(c.expectedMove.x)) {
            // The bottle takes the hand's height and sits beside it: x 15.05 and z 78.1 for a hand
            // on the right, x 24.95 once onRight is false.
            EXPECT_EQ(pos(b), glm::vec3(20.0f - 4.95f, 6.0f, 80.0f - 1.9f)) << c.label << ": a right-hand hand";
            // The flag stays false for the later rows. That does not affect them, since none of
            // them expects to be at the hand.
            hand.onRight = false;
            frames(1);
            EXPECT_EQ(pos(b), glm::vec3(20.0f + 4.95f, 6.0f, 80.0f - 1.9f)) << c.label << ": a left-hand hand";
        } else {
            const glm::vec3 moved = pos(b) - before;
            EXPECT_NEAR(moved.x, c.expectedMove.x, 1e-4f) << c.label;
            EXPECT_NEAR(moved.y, c.expectedMove.y, 1e-4f) << c.label;
            EXPECT_NEAR(moved.z, c.expectedMove.z, 1e-4f) << c.label;
        }
        // The next row makes its bottle at the same spot, so this one has to go first.
        engine().destroy(b);
    }
}

TEST_F(BottleTest, AStolenBottleWhoseHandIsGoneStaysAndIsNamedOnce) {
    auto& handObject = engine().scene().createObject("Hand");
    SceneObject& b = makeBottle({0.0f, kBottleY, 50.0f});
    script(b).is_stolen = true;
    script(b).thiefHand = &handObject;
    // The hand goes only after thiefHand was set, so the script meets a target that existed once
    // and has since vanished.
    engine().destroy(handObject);
    // Three frames with a single log line show that the message is not repeated on every frame.
    frames(3);
    EXPECT_EQ(pos(b), glm::vec3(0.0f, kBottleY, 50.0f));
    EXPECT_EQ(logCount("the thief hand that took this bottle is gone"), 1);
}

TEST_F(BottleTest, FillingOnceShowsThePerfumeAndMarksTheBottleFullAtOnce) {
    SceneObject& b = makeBottle({0.0f, kBottleY, 50.0f});
    SceneObject& perfume = *script(b).PerfumeObject;
    clearHaptics();
    script(b).isFilling();
    // No frame has passed yet: the flag and the haptic come with the call, and only the scale
    // takes time.
    EXPECT_TRUE(script(b).is_full);
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>{HapticKind::SoftImpact});
    frames(16);
    EXPECT_EQ(perfume.transform().localScale(), glm::vec3(0.23f, 0.37f, 0.2f));

    clearHaptics();
    // The scale is moved off its filled value and the haptics are cleared, so the checks below see
    // only what the second call does.
    perfume.transform().setLocalScale(glm::vec3(1.0f));
    script(b).isFilling();
    EXPECT_TRUE(newHaptics().empty()) << "a full bottle is not filled again";
    EXPECT_FALSE(tweening(perfume));
}

TEST_F(BottleTest, PouringEmptiesAtOnceAndHidesThePerfumeWhenDone) {
    SceneObject& b = makeBottle({0.0f, kBottleY, 50.0f});
    SceneObject& perfume = *script(b).PerfumeObject;
    script(b).isFilling();
    frames(16);
    // Called by its name, so this also checks that the operation can be reached through the engine
    // by that string.
    ASSERT_TRUE(engine().callOperation(*b.get<PerfumeScript>(), "isPouring"));
    EXPECT_FALSE(script(b).is_full);
    EXPECT_TRUE(perfume.activeSelf());
    // These 19 frames are 0.317 s. The perfume has to stay active until the shrink ends, or the
    // pour would not be visible.
    frames(19);
    EXPECT_EQ(perfume.transform().localScale(), glm::vec3(1.1541f, 0.1f, 1.1541f));
    EXPECT_FALSE(perfume.activeSelf());
    // Filling again is allowed but does not bring the perfume back.
    script(b).isFilling();
    EXPECT_TRUE(script(b).is_full);
    EXPECT_FALSE(perfume.activeSelf());
}

TEST_F(BottleTest, FalseAllEnteredClearsEveryCarriedMarkAndThePlayers) {
    SceneObject& lone = makeBottle({0.0f, kBottleY, 50.0f});
    // Set first so that the call on an empty stack has a mark to clear.
    stack->is_Entered = true;
    script(lone).FalseAllEntered(); // an empty stack
    EXPECT_FALSE(stack->is_Entered);

    auto bottles = stackOf(3);
    for (auto* b : bottles) script(*b).is_entered = true;
    // The caller gets a mark too, to show that the clearing covers the stack's entries and not the
    // bottle it is called on.
    script(lone).is_entered = true;
    stack->is_Entered = true;
    script(lone).FalseAllEntered();
    for (auto* b : bottles) EXPECT_FALSE(script(*b).is_entered);
    EXPECT_TRUE(script(lone).is_entered) << "a bottle outside the stack keeps its mark";
    EXPECT_FALSE(stack->is_Entered);
}

TEST_F(BottleTest, ABottleWithoutARunControllerFindsTheOneOnGameManager) {
    SceneObject& b = makeBottle({0.0f, kBottleY, 50.0f});
    // Only the reference is removed. The controller itself is still in the scene, so one frame is
    // enough to find it again.
    script(b).gameMng = nullptr;
    frames(1);
    EXPECT_EQ(script(b).gameMng.get(), run.gm);
    EXPECT_EQ(logCount("gameMng is not set; using the one on \"GameManager\""), 1);
}

TEST_F(BottleTest, TheTemplatesHoldEachGradesStoredValues) {
    struct Case {
        const char* name;
        bool picked, entered;
        int level;
    };
    // PerfumeLevel counts from zero, one below the number in the name. The plain template shares
    // level 0 with perfume_level1 and differs from it here only in not being picked.
    for (Case c : {Case{"perfume_level1", true, false, 0}, Case{"perfume_level2", true, true, 1},
                   Case{"perfume_level3", true, true, 2}, Case{"perfume", false, false, 0}}) {
        SceneObject& b = engine().instantiate(*engine().assets().objectTemplate(c.name));
        const PerfumeScript& s = script(b);
        EXPECT_TRUE(b.compareTag("Perfume")) << c.name;
        EXPECT_EQ(b.transform().localScale(), glm::vec3(5.0f)) << c.name;
        EXPECT_EQ(s.is_picked, c.picked) << c.name;
        EXPECT_EQ(s.is_entered, c.entered) << c.name;
        EXPECT_EQ(s.PerfumeLevel, c.level) << c.name;
        EXPECT_FALSE(s.is_full || s.is_rotated || s.is_deposited || s.is_sold || s.is_stolen || s.is_finished) << c.name;
        ASSERT_TRUE(s.PerfumeObject) << c.name;
        EXPECT_TRUE(s.PerfumeObject->transform().isChildOf(b.transform())) << c.name;
        EXPECT_GE(s.PerfumeObject->transform().childCount(), 1u) << c.name << ": the part that tilts";
        const auto* capsule = b.get<platform::physics::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr) << c.name;
        EXPECT_TRUE(capsule->isTrigger()) << c.name;
        // In world units at scale 5: radius 0.3 and a straight part of 1 along z.
        EXPECT_NEAR(capsule->radius() * 5.0f, 0.3f, 1e-5f) << c.name;
        // The height includes both round ends: 1 + 2 * 0.3 = 1.6 in world units, which is 0.32
        // before the scale of 5.
        EXPECT_NEAR(capsule->height() * 5.0f - 0.6f, 1.0f, 1e-5f) << c.name;
        EXPECT_EQ(capsule->direction(), 2) << c.name;
    }
}

} // namespace
} // namespace game_test
