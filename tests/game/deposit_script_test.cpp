// The deposit trigger: a carried bottle counted, pulsed and taken off the stack with the bottles
// ahead closing the gap (placed there, not swept), the bottles it ignores, the player closing it,
// a carried bottle outside the stack, and a stack run over the trigger onto the deposit road.
#include "game/station_fixture.h"

namespace game_test {
namespace {

using platform::core::SceneObject;
using platform::services::HapticKind;

// Checks how the deposit trigger takes bottles, mostly by handing a collider straight to its
// handler, so that no frame blurs the result. triggerAndStack builds the run, puts the trigger far
// ahead at z 300, runs its first frame and then stacks the bottles; touch needs the deposit
// pointer this sets. Counts, flags and positions are compared right after a touch, while the pulse
// and the slide need frames. The last test uses no direct touch and lets the moving stack meet the
// trigger and the road through physics.
class DepositTest : public StationTest {
protected:
    // May be called again within a test for a fresh run; the bottles and the deposit pointer from
    // the earlier call are then replaced. Haptics are cleared last, so a test sees just those from
    // its own touches.
    std::vector<SceneObject*> triggerAndStack(int count) {
        makeStationRun();
        deposit = &station<DepositScript>("Deposit", 300.0f);
        frames(1);
        auto bottles = stackOf(count);
        frames(30);
        clearHaptics();
        return bottles;
    }
    void touch(SceneObject& o) { deposit->onTriggerBegin(colliderOf(o)); }

    DepositScript* deposit = nullptr;
};

TEST_F(DepositTest, TheFirstFrameTakesTheRunControllerFromThePlayer) {
    makeStationRun();
    DepositScript& d = station<DepositScript>("Deposit", 300.0f);
    // A wrong controller is set beforehand, so the check proves that the first frame overwrites
    // the field and does not merely fill an empty one.
    d.gameMng = &engine().scene().createObject("Other").add<GameManager>();
    frames(1);
    EXPECT_EQ(d.gameMng.get(), run.gm);
}

TEST_F(DepositTest, TheFrontmostBottleLeavesAloneAndIsCountedWhateverItsGrade) {
    auto bottles = triggerAndStack(3);
    std::vector<glm::vec3> before;
    for (auto* b : bottles) before.push_back(pos(*b));
    for (int n = 0; n < 3; ++n) {
        // Goes from the front backwards: n = 0 takes bottle 2 and leaves two, n = 2 takes bottle 0
        // and leaves none. No bottle is ahead of the one taken, so there is no gap to close.
        SceneObject& front = *bottles[2 - n];
        script(front).PerfumeLevel = n; // every grade counts 1
        touch(front);
        EXPECT_EQ(run.gm->deposited_perfume, n + 1);
        EXPECT_TRUE(script(front).is_deposited);
        EXPECT_FALSE(script(front).is_picked);
        EXPECT_TRUE(script(front).is_entered);
        EXPECT_EQ(stack->stack_list.size(), static_cast<size_t>(2 - n));
        EXPECT_EQ(stack->stackIndexOf(front), -1);
        // No frame has run since the copy, so the positions can be compared exactly.
        for (int k = 0; k < 2 - n; ++k) EXPECT_EQ(pos(*bottles[k]), before[k]) << "nothing else moves";
    }
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>(3, HapticKind::MediumImpact));
}

TEST_F(DepositTest, TheDepositedBottlePulsesToOneAndAHalfTimesItsScaleAndBack) {
    auto bottles = triggerAndStack(2);
    SceneObject& b = *bottles[1];
    touch(b);
    float largest = 0.0f;
    // 36 frames are the whole 0.6 s pulse. From scale 5 the peak is 5 * 1.5 = 7.5, with a
    // tolerance because the scale is sampled once per frame.
    for (int f = 0; f < 36; ++f) {
        frames(1);
        largest = std::max(largest, b.transform().localScale().x);
    }
    EXPECT_NEAR(largest, 7.5f, 0.1f);
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 5.0f) << "back after 0.6 s";
    EXPECT_GT(pos(b).x, pos(*bottles[0]).x + 10.0f) << "it slides off to +x meanwhile";
}

TEST_F(DepositTest, TheBottlesAheadCloseTheGapByTheOffsetToTheOneAhead) {
    auto bottles = triggerAndStack(4);
    // Sway the stack so that the offset has an x part.
    bottles[1]->transform().translate({0.6f, 0.0f, 0.0f});
    bottles[2]->transform().translate({-0.3f, 0.0f, 0.0f});
    // Copied after the sway and with no frame before the touch, so the stack has no chance to
    // straighten and spoil the expected offset.
    std::vector<glm::vec3> before;
    for (auto* b : bottles) before.push_back(pos(*b));
    // The offset from the bottle ahead to the one being taken. Bottle 2 therefore lands at
    // before[2] + d = before[1], and bottle 3 keeps its distance to bottle 2.
    const glm::vec3 d = before[1] - before[2];
    touch(*bottles[1]);
    ASSERT_EQ(stack->stack_list.size(), 3u);
    EXPECT_EQ(stack->stack_list[1].get(), bottles[2]);
    EXPECT_EQ(pos(*bottles[0]), before[0]) << "the bottle behind stays";
    EXPECT_LT(glm::length(pos(*bottles[2]) - before[1]), 1e-4f) << "the next bottle lands on its place";
    EXPECT_LT(glm::length(pos(*bottles[3]) - (before[3] + d)), 1e-4f) << "the rest move by the same offset";

    // Entry 0: every other bottle shifts by its offset to entry 1.
    auto again = triggerAndStack(3);
    std::vector<glm::vec3> was;
    for (auto* b : again) was.push_back(pos(*b));
    // With entry 0 gone the same rule applies from the front of the list: entry 1 lands on was[0],
    // and entry 2 moves by was[0] - was[1].
    touch(*again[0]);
    EXPECT_LT(glm::length(pos(*again[1]) - was[0]), 1e-4f);
    EXPECT_LT(glm::length(pos(*again[2]) - (was[2] + was[0] - was[1])), 1e-4f);
}

TEST_F(DepositTest, ClosingTheGapIsAPlacementThatBeginsNoContactOnTheWay) {
    auto bottles = triggerAndStack(3);
    // A filling station between entries 0 and 1: entry 1 jumps back over it.
    const float between = (pos(*bottles[0]).z + pos(*bottles[1]).z) / 2.0f;
    auto& station = marker("Station", {5.0f, kBottleY, between});
    // Wide and tall enough to span the lane but only 0.2 deep, so a bottle swept from its old
    // place to the new one would have to cross it.
    station.setSize({40.0f, 20.0f, 0.2f});
    frames(1);
    touch(*bottles[0]);
    // Gives the physics time to report a contact; checking straight after the touch would prove
    // nothing.
    frames(2);
    EXPECT_FALSE(script(*bottles[1]).is_full) << "no station contact from the jump";
    EXPECT_FALSE(script(*bottles[2]).is_full);
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f);
}

TEST_F(DepositTest, LyingDepositedEnteredBottlesAndAClosedTriggerAreIgnoredAndNotCounted) {
    struct Case {
        const char* label;
        const char* state; // "carried" or a free state
        bool entered;
        bool playerEntered;
    };
    const Case cases[] = {{"a lying bottle", "lying", false, false},
                          {"a deposited bottle", "deposited", false, false},
                          {"a sold bottle", "sold", false, false},
                          {"an entered bottle", "carried", true, false},
                          {"the triggers are closed", "carried", false, true}};
    for (const Case& c : cases) {
        auto bottles = triggerAndStack(2);
        SceneObject& b = std::string(c.state) == "carried" ? *bottles[1] : freeBottle({5.0f, kBottleY, 290.0f}, c.state);
        if (c.entered) script(b).is_entered = true;
        stack->is_Entered = c.playerEntered;
        // The deposited case starts with the flag already true, so the check is for no change and
        // not for false.
        const bool wasDeposited = script(b).is_deposited;
        touch(b);
        EXPECT_EQ(run.gm->deposited_perfume, 0) << c.label;
        EXPECT_TRUE(newHaptics().empty()) << c.label;
        EXPECT_EQ(script(b).is_deposited, wasDeposited) << c.label;
        EXPECT_EQ(stack->stack_list.size(), 2u) << c.label;
    }
}

TEST_F(DepositTest, ThePlayerClosesTheTriggersUntilAFalserMarker) {
    auto bottles = triggerAndStack(2);
    touch(*run.player);
    EXPECT_TRUE(stack->is_Entered);
    touch(*bottles[1]);
    EXPECT_EQ(run.gm->deposited_perfume, 0);
    script(*bottles[0]).onTriggerBegin(marker("falser"));
    // The same bottle that was ignored a moment ago now counts, so being turned away by closed
    // triggers leaves no mark on it.
    touch(*bottles[1]);
    EXPECT_EQ(run.gm->deposited_perfume, 1);
}

TEST_F(DepositTest, ACarriedBottleOutsideTheStackIsSentOffWithoutTouchingTheStack) {
    auto bottles = triggerAndStack(2);
    std::vector<glm::vec3> before;
    for (auto* b : bottles) before.push_back(pos(*b));
    SceneObject& stray = makeBottle({5.0f, kBottleY, 290.0f});
    // Marked as picked by hand without being added to the list, which makes the flag and the stack
    // disagree.
    script(stray).is_picked = true;
    touch(stray);
    EXPECT_EQ(run.gm->deposited_perfume, 1);
    EXPECT_TRUE(script(stray).is_deposited);
    EXPECT_FALSE(script(stray).is_picked);
    ASSERT_EQ(stack->stack_list.size(), 2u);
    EXPECT_EQ(stack->stack_list[0].get(), bottles[0]);
    EXPECT_EQ(stack->stack_list[1].get(), bottles[1]);
    EXPECT_EQ(pos(*bottles[0]), before[0]);
    EXPECT_EQ(pos(*bottles[1]), before[1]);
}

TEST_F(DepositTest, AStackRunOverTheTriggerEndsOnTheDepositRoadSold) {
    makeStationRun();
    deposit = &station<DepositScript>("Deposit", 60.0f, {40.0f, 20.0f, 2.0f});
    // The road beside the lane, on the +x side, where the sliding bottles reach it.
    auto& road = marker("DepositRoad", {20.0f, kBottleY, 200.0f});
    // Centred on z 200 with length 400, the road covers z 0 to 400 and so lies beside the trigger
    // at z 60 and well beyond it.
    road.setSize({2.0f, 20.0f, 400.0f});
    frames(1);
    auto bottles = stackOf(3);
    frames(30);
    press(*run.gm, kScreenWidth / 2.0f);
    frames(240);
    EXPECT_TRUE(stack->stack_list.empty());
    EXPECT_EQ(run.gm->deposited_perfume, 3);
    // The stack runs ahead of the player, so the bottles are counted before the player's own
    // contact closes the triggers.
    EXPECT_TRUE(stack->is_Entered);
    for (auto* b : bottles) {
        EXPECT_TRUE(script(*b).is_sold);
        EXPECT_FALSE(script(*b).is_deposited);
        EXPECT_GT(pos(*b).z, pos(*run.player).z) << "sold bottles run on ahead of the player " << pos(*b).x << " " << script(*b).is_finished << script(*b).is_stolen;
    }
}

} // namespace
} // namespace game_test
