// The level-up gate: each carried bottle replaced in its stack place by the next grade, the
// bottles it ignores, the player closing every gate until a "falser" marker, a carried bottle
// that is not in the stack, and a stack run through a gate.
#include "game/station_fixture.h"

namespace game_test {
namespace {

using platform::core::Ref;
using platform::core::SceneObject;
using platform::services::HapticKind;

// Adds a gate to the station fixture. Most tests call the gate's trigger handler directly through
// touch(), so they need no real contact; the runs at the end of the file let the moving stack meet
// the gate instead.
class LevelUpTest : public StationTest {
protected:
    // The run with a gate far ahead (its first frame run) and a stack of `count` bottles.
    std::vector<SceneObject*> gateAndStack(int count) {
        // Each call sets up the run anew, so a test can loop over cases. The gate gets its first
        // frame before the stack exists because that is when it takes its run controller.
        makeStationRun();
        gate = &station<LevelUpScript>("Gate", 300.0f);
        frames(1);
        auto bottles = stackOf(count);
        frames(30); // the pick-up waves end
        // Drops the haptics recorded so far, so that newHaptics() later tells only what the gate
        // caused.
        clearHaptics();
        return bottles;
    }
    void touch(SceneObject& o) { gate->onTriggerBegin(colliderOf(o)); }

    // Null until gateAndStack() or the test sets it, and touch() does not check.
    LevelUpScript* gate = nullptr;
};

TEST_F(LevelUpTest, TheFirstFrameTakesTheRunControllerFromThePlayer) {
    makeStationRun();
    LevelUpScript& g = station<LevelUpScript>("Gate", 300.0f);
    // A second controller is put in beforehand, so the test can tell overwriting from merely
    // filling an empty reference.
    GameManager* other = &engine().scene().createObject("Other").add<GameManager>();
    g.gameMng = other;
    frames(1);
    EXPECT_EQ(g.gameMng.get(), run.gm) << "an editor value is overwritten";
}

TEST_F(LevelUpTest, EachGradeBecomesTheNextInTheSamePlaceOfTheStack) {
    struct Case {
        int grade;
        bool replaced;
        int newGrade;
    };
    // Grades 0 and 1 have a next one. Grade 2 is the top, and -1 stands for a value outside the
    // range; both keep their bottle.
    for (Case c : {Case{0, true, 1}, Case{1, true, 2}, Case{2, false, 2}, Case{-1, false, -1}}) {
        auto bottles = gateAndStack(3);
        SceneObject& old = *bottles[1];
        script(old).PerfumeLevel = c.grade;
        // A turn other than the default shows whether the new bottle takes over the old one's
        // rotation.
        old.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        const glm::vec3 at = pos(old);
        const glm::quat turned = old.transform().rotation();
        // The pose is copied and the reference taken before the touch, because the old bottle may
        // be gone afterwards. From then on only its address is compared in the replaced case.
        Ref<SceneObject> oldRef(old);
        touch(old);

        EXPECT_EQ(newHaptics(), std::vector<HapticKind>{HapticKind::MediumImpact}) << c.grade;
        ASSERT_EQ(stack->stack_list.size(), 3u) << c.grade;
        EXPECT_EQ(stack->stack_list[0].get(), bottles[0]) << c.grade << ": the bottles around keep their places";
        EXPECT_EQ(stack->stack_list[2].get(), bottles[2]) << c.grade;
        SceneObject& now = *stack->stack_list[1];
        EXPECT_EQ(script(now).PerfumeLevel, c.newGrade) << c.grade;
        if (c.replaced) {
            EXPECT_FALSE(oldRef) << c.grade << ": the old bottle is destroyed";
            EXPECT_NE(&now, &old);
            EXPECT_EQ(pos(now), at);
            // A quaternion and its negative are the same turn, so the absolute dot product is
            // compared with 1.
            EXPECT_LT(1.0f - std::abs(glm::dot(now.transform().rotation(), turned)), 1e-6f);
            EXPECT_EQ(script(now).gameMng.get(), run.gm);
            EXPECT_TRUE(script(now).is_picked);
            EXPECT_TRUE(script(now).is_entered) << "the grade's template comes entered: the same gate leaves it be";
            // The pop: up towards 10 and back to the template's 5, ease-in bounce.
            float largest = 0.0f;
            // The peak's exact frame is not fixed, so the largest scale of 18 frames is kept; a
            // bottle that never popped would stay at 5 and miss the 7.
            for (int f = 0; f < 18; ++f) {
                frames(1);
                largest = std::max(largest, now.transform().localScale().x);
            }
            EXPECT_GT(largest, 7.0f) << c.grade;
            frames(3);
            EXPECT_FLOAT_EQ(now.transform().localScale().x, 5.0f) << c.grade;
            EXPECT_FALSE(tweening(now));
        } else {
            EXPECT_TRUE(oldRef) << c.grade;
            EXPECT_EQ(&now, &old) << c.grade << ": the top grade is only marked";
            EXPECT_TRUE(script(old).is_entered) << c.grade;
            EXPECT_FALSE(tweening(old)) << c.grade << ": its tweens stay cancelled";
        }
    }
}

TEST_F(LevelUpTest, TheGateCancelsTheBottlesTweensFirst) {
    auto bottles = gateAndStack(2);
    SceneObject& b = *bottles[1];
    // The move lasts 5 seconds, so after the ten frames below it would still be running if the
    // gate had not cancelled it.
    engine().service<platform::tween::TweenSystem>().move(b, pos(b) + glm::vec3(0.0f, 0.0f, 100.0f), 5.0f);
    script(b).PerfumeLevel = 2; // kept, so its own tweens can be seen
    touch(b);
    frames(10);
    EXPECT_FALSE(tweening(b));
}

TEST_F(LevelUpTest, LyingEnteredBottlesAndAClosedGateAreIgnored) {
    struct Case {
        const char* label;
        bool lying;
        bool entered;
        bool playerEntered;
    };
    // Each row sets exactly one of the three conditions, so each is shown to be enough by itself.
    for (Case c : {Case{"a lying bottle", true, false, false}, Case{"an entered bottle", false, true, false},
                   Case{"the gates are closed", false, false, true}}) {
        auto bottles = gateAndStack(2);
        SceneObject& b = c.lying ? freeBottle({5.0f, kBottleY, 290.0f}) : *bottles[1];
        script(b).is_entered = c.entered;
        stack->is_Entered = c.playerEntered;
        // No frame runs between this count and the check, so a difference could only come from the
        // touch itself.
        const size_t objects = engine().scene().objects().size();
        touch(b);
        EXPECT_TRUE(newHaptics().empty()) << c.label;
        EXPECT_EQ(script(b).PerfumeLevel, 0) << c.label;
        EXPECT_EQ(script(b).is_entered, c.entered) << c.label;
        EXPECT_EQ(engine().scene().objects().size(), objects) << c.label << ": nothing made";
        EXPECT_EQ(stack->stack_list.size(), 2u) << c.label;
    }
}

TEST_F(LevelUpTest, ThePlayerClosesEveryGateAndDepositTriggerUntilAFalserMarker) {
    auto bottles = gateAndStack(2);
    LevelUpScript& second = station<LevelUpScript>("Gate2", 400.0f);
    frames(1);
    touch(*run.player);
    EXPECT_TRUE(stack->is_Entered);
    // Called on the second gate directly, since touch() goes to the first. The closed state lies
    // in the player's script, which is why one gate's contact shuts the other.
    second.onTriggerBegin(colliderOf(*bottles[1]));
    EXPECT_EQ(script(*stack->stack_list[1]).PerfumeLevel, 0) << "another gate is closed too";

    // A bottle meeting a "falser" marker re-opens them.
    script(*bottles[0]).onTriggerBegin(marker("falser"));
    EXPECT_FALSE(stack->is_Entered);
    second.onTriggerBegin(colliderOf(*bottles[1]));
    // The bottle is read from the stack again, because the upgrade has put a new object in that
    // place.
    EXPECT_EQ(script(*stack->stack_list[1]).PerfumeLevel, 1);
}

TEST_F(LevelUpTest, ACarriedBottleOutsideTheStackKeepsItsGradeAndTheStackIsUntouched) {
    auto bottles = gateAndStack(2);
    SceneObject& stray = makeBottle({5.0f, kBottleY, 290.0f});
    // Picked but never added to the stack list, so the gate accepts the bottle and then finds no
    // place to put a successor.
    script(stray).is_picked = true;
    const size_t objects = engine().scene().objects().size();
    touch(stray);
    EXPECT_EQ(stack->stack_list.size(), 2u);
    EXPECT_EQ(stack->stack_list[0].get(), bottles[0]);
    EXPECT_EQ(stack->stack_list[1].get(), bottles[1]);
    EXPECT_FALSE(stray.destroyRequested());
    EXPECT_EQ(script(stray).PerfumeLevel, 0);
    // It is marked as entered even though it was not upgraded, so a further touch would be
    // ignored.
    EXPECT_TRUE(script(stray).is_entered);
    EXPECT_EQ(engine().scene().objects().size(), objects);
    EXPECT_EQ(logCount("is carried but not in the stack; it is not upgraded"), 1);
}

TEST_F(LevelUpTest, AMissingGradeTemplateIsReportedAndTheBottleKept) {
    auto bottles = gateAndStack(1);
    // A bottle of grade 0 becomes grade 1 from the template called perfume_level2, so the field's
    // number is one above the grade.
    run.gm->perfume_level2 = {};
    touch(*bottles[0]);
    EXPECT_EQ(stack->stack_list[0].get(), bottles[0]);
    EXPECT_EQ(logCount("the run controller has no perfume_level2 template"), 1);
}

TEST_F(LevelUpTest, AStackRunThroughAGateComesOutOneGradeUpAndClosesIt) {
    makeStationRun();
    // Here the gate stands in the way with a wide collider, and the contacts come from the run
    // itself.
    gate = &station<LevelUpScript>("Gate", 60.0f, {40.0f, 20.0f, 2.0f});
    frames(1);
    auto bottles = stackOf(4);
    frames(30);
    clearHaptics();
    press(*run.gm, kScreenWidth / 2.0f);
    // Through the gate at 28 units per second: the player reaches it last, about 2 s on.
    frames(150);
    // Checked first, because the counts below mean something only once the player is beyond the
    // gate at 60.
    ASSERT_GT(pos(*run.player).z, 62.0f);
    ASSERT_EQ(stack->stack_list.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SceneObject& b = *stack->stack_list[i];
        EXPECT_NE(&b, bottles[i]) << i;
        EXPECT_EQ(script(b).PerfumeLevel, 1) << i << ": upgraded exactly once";
        EXPECT_GT(pos(b).z, pos(*run.player).z) << i << ": still ahead of the player, in order";
        if (i > 0) {
            EXPECT_GT(pos(b).z, pos(*stack->stack_list[i - 1]).z) << i;
        }
    }
    // The player follows behind the bottles; touching the gate before them would have closed it
    // and left them at grade 0.
    EXPECT_TRUE(stack->is_Entered) << "the player's own body closed the gates";
    // One haptic for each bottle, and none for the player's own contact.
    EXPECT_EQ(newHaptics().size(), 4u);
}

// An upgraded bottle is made by the gate's contact and moves in that same frame: the stack keeps
// its spacing (3.07 from the player to the first, 4 between the others) at any frame rate.
class LevelUpRateTest : public LevelUpTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelUpRateTest, TheUpgradedStackKeepsItsSpacing) {
    // At 10 frames a second one step covers 28 * 0.1 = 2.8 units, so a new bottle that missed a
    // single move would be far outside the tolerance of 0.001.
    const float step = 1.0f / static_cast<float>(GetParam());
    makeStationRun();
    gate = &station<LevelUpScript>("Gate", 60.0f, {40.0f, 20.0f, 2.0f});
    frames(1);
    stackOf(4);
    frames(30);
    press(*run.gm, kScreenWidth / 2.0f);
    // The frame count follows the step to keep the run at about 2.5 seconds: 25, 150 or 750
    // frames. The setup above uses the default step.
    frames(static_cast<int>(2.5f / step), step);
    ASSERT_TRUE(stack->is_Entered) << "the whole stack and the player went through";
    ASSERT_EQ(stack->stack_list.size(), 4u);
    EXPECT_NEAR(pos(*stack->stack_list[0]).z - pos(*run.player).z, 3.07f, 1e-3f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(script(*stack->stack_list[i]).PerfumeLevel, 1) << i;
        if (i > 0) {
            EXPECT_NEAR(pos(*stack->stack_list[i]).z - pos(*stack->stack_list[i - 1]).z, 4.0f, 1e-3f) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LevelUpRateTest, ::testing::Values(10, 60, 300),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

} // namespace
} // namespace game_test
