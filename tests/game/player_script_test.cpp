// The player's stack: pick-up placement and the first-bottle swap, the scale wave, CancelTweens,
// WaveMoveUp, the sideways speed, losses to obstacles, thieves and customers, the scattering and
// its seed, and the player's own contacts.
#include "game/stack_fixture.h"

#include <algorithm>
#include <cmath>

#include "app/state_dump.h"
#include "platform/core/type_info.h"

namespace game_test {
namespace {

using platform::core::Ref;
using platform::core::SceneObject;
using platform::services::HapticKind;

// Offsets for stack places: kFirst is added to the player's position, kNext to the bottle one
// entry before. The second bottle thus stands at the player plus (1.54, 0.6, 7.07).
constexpr glm::vec3 kFirst{1.54f, 0.4f, 3.07f};
constexpr glm::vec3 kNext{0.0f, 0.2f, 4.0f};

// The default tolerance suits places set directly. Callers pass a wider one where a tween or a sum
// of moves led to the position.
void expectNear(glm::vec3 a, glm::vec3 b, const std::string& what, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

float uprightError(const SceneObject& o) {
    // For a unit quaternion w is the cosine of half the turn, so the result is 0 when unrotated
    // and about 0.06 at 40 degrees. The absolute value is needed because q and -q are the same
    // rotation.
    const glm::quat q = o.transform().rotation();
    return 1.0f - std::abs(q.w);
}

class PlayerStackTest : public StackTest {
protected:
    void SetUp() override { makeRun(); }
    // Lets every tween of the pick-ups end.
    void settle() { frames(60); }
};

TEST_F(PlayerStackTest, AFirstPickUpSwapsAnyTouchedBottleForAFreshFirstGradeOne) {
    for (const char* touchedTemplate : {"perfume", "perfume_level2", "perfume_level3"}) {
        // Each template needs an empty stack again, because only the first pick-up makes the swap.
        makeRun();
        clearHaptics();
        SceneObject& touched = makeBottle({2.0f, kBottleY, 30.0f}, touchedTemplate);
        // The Ref turns false when its object is destroyed. The plain reference must not be used
        // after PickUp, as the swap destroys the bottle behind it.
        Ref<SceneObject> touchedRef(touched);
        stack->PickUp(touched, false);

        EXPECT_FALSE(touchedRef) << touchedTemplate << ": the touched bottle is destroyed";
        ASSERT_EQ(stack->stack_list.size(), 1u) << touchedTemplate;
        SceneObject& first = *stack->stack_list[0];
        EXPECT_EQ(script(first).PerfumeLevel, 0) << touchedTemplate;
        EXPECT_TRUE(script(first).is_picked) << touchedTemplate;
        EXPECT_EQ(script(first).gameMng.get(), run.gm) << touchedTemplate;
        expectNear(pos(first), pos(*run.player) + kFirst, touchedTemplate);
        EXPECT_EQ(newHaptics(), std::vector<HapticKind>{HapticKind::MediumImpact}) << touchedTemplate;

        // The wave (started later, so applied last) hides the pulse to 10 for its 0.2 s; once the
        // wave has shrunk back to 5, the pulse's way back down from 10 still shows until 0.3 s.
        frames(12);
        // Frames 13 to 17 run from 0.217 to 0.283 s, between the end of the wave and the end of
        // the pulse. A scale above 5.5 in this window can only come from the pulse.
        float largest = 0.0f;
        for (int i = 0; i < 5; ++i) {
            frames(1);
            largest = std::max(largest, first.transform().localScale().x);
        }
        EXPECT_GT(largest, 5.5f) << touchedTemplate;
        // This makes 30 frames, or 0.5 s, so both tweens are over and the scale must be exactly at
        // rest.
        frames(13);
        EXPECT_FLOAT_EQ(first.transform().localScale().x, 5.0f) << touchedTemplate;
        EXPECT_FALSE(tweening(first)) << touchedTemplate;
    }
}

TEST_F(PlayerStackTest, LaterBottlesStandFourAheadAndAFifthHigherThanTheFront) {
    auto bottles = stackOf(3);
    ASSERT_EQ(bottles.size(), 3u);
    for (size_t i = 1; i < 3; ++i) expectNear(pos(*bottles[i]), pos(*bottles[i - 1]) + kNext, "entry " + std::to_string(i));

    // The bottle starts far from its place in the stack, so the check shows that its position
    // comes from the entry before it and not from where it was touched.
    SceneObject& fourth = makeBottle({-2.0f, kBottleY, 60.0f});
    stack->PickUp(fourth, false);
    ASSERT_EQ(stack->stack_list.size(), 4u);
    EXPECT_EQ(stack->stack_list[3].get(), &fourth) << "a bottle joining a stack is kept, not replaced";
    expectNear(pos(fourth), pos(*bottles[2]) + kNext, "the fourth bottle");
    EXPECT_TRUE(script(fourth).is_picked);
}

TEST_F(PlayerStackTest, TheWaveStartsAtTheFrontAndReachesEachEntry0Point7StepsLater) {
    stackOf(4);
    // The first four bottles must be back at scale 5, or their own pick-up waves would be mistaken
    // for the one measured here.
    settle();
    stack->PickUp(makeBottle({0.0f, kBottleY, 200.0f}), false);
    auto bottles = entries();
    ASSERT_EQ(bottles.size(), 5u);

    // -1 means that the entry has not swelled yet, so only the first frame above the rest scale is
    // recorded.
    std::vector<double> swellsAt(5, -1.0);
    std::vector<float> largest(5, 0.0f);
    // Forty frames are 0.667 s. The last entry starts at 0.28 s and needs 0.2 s to swell and
    // shrink, so the whole wave fits.
    for (int f = 1; f <= 40; ++f) {
        frames(1);
        for (size_t i = 0; i < 5; ++i) {
            const float s = bottles[i]->transform().localScale().x;
            largest[i] = std::max(largest[i], s);
            if (swellsAt[i] < 0 && s > 5.0001f) swellsAt[i] = f * kStep;
        }
    }
    for (size_t i = 0; i < 5; ++i) {
        // The newest entry, 4, starts at once and entry 0 after 4 * 0.07 = 0.28 s. Scales are read
        // once a frame, so entry 0 is first seen swollen in frame 17, at 0.283 s, which is why the
        // upper limit allows one frame more.
        const double delay = (4 - static_cast<int>(i)) * 0.07;
        EXPECT_GT(swellsAt[i], delay - 1e-6) << "entry " << i;
        EXPECT_LE(swellsAt[i], delay + 1.01 * kStep) << "entry " << i;
        // The peak of 7.5 can fall between two frames, since the delays are not whole numbers of
        // frames. The tolerance covers the part that is missed.
        EXPECT_NEAR(largest[i], 7.5f, 0.45f) << "entry " << i;
        EXPECT_FLOAT_EQ(bottles[i]->transform().localScale().x, 5.0f) << "entry " << i;
    }
}

TEST_F(PlayerStackTest, ATiltedBottleJoiningAStackIsStraightenedAndWavesFaster) {
    stackOf(1);
    settle();
    SceneObject& tilted = makeBottle({0.0f, kBottleY, 50.0f});
    tilted.transform().setEulerAngles({0.0f, 0.0f, 40.0f});
    // The second argument is true for a tilted bottle. It brings the straightening and the shorter
    // wave step of 0.08 s instead of 0.1 s.
    stack->PickUp(tilted, true);
    ASSERT_EQ(stack->stack_list.back().get(), &tilted);

    frames(5); // 0.083 s: the 0.08 s swell is at its top
    EXPECT_GT(tilted.transform().localScale().x, 7.3f);
    EXPECT_GT(uprightError(tilted), 1e-3f) << "the straightening takes 0.25 s";
    frames(5); // 0.167 s: an 0.08 s step has swelled and shrunk; a 0.1 s step would not have
    EXPECT_NEAR(tilted.transform().localScale().x, 5.0f, 0.01f);
    frames(6); // 0.267 s
    EXPECT_LT(uprightError(tilted), 1e-5f);
}

TEST_F(PlayerStackTest, ATiltedBottlePickedIntoAnEmptyStackGivesAnUprightFirstBottle) {
    SceneObject& tilted = makeBottle({5.0f, kBottleY, 3.0f});
    tilted.transform().setEulerAngles({0.0f, 0.0f, 40.0f});
    script(tilted).is_rotated = true;
    // This goes through the bottle's own contact handler with the player's collider, so is_rotated
    // has to pass from the bottle into the pick-up.
    script(tilted).onTriggerBegin(*run.player->get<platform::physics::BoxCollider>());

    ASSERT_EQ(stack->stack_list.size(), 1u);
    SceneObject& first = *stack->stack_list[0];
    EXPECT_NE(&first, &tilted);
    EXPECT_LT(uprightError(first), 1e-6f);
    // Half a second is longer than the 0.25 s straightening, so a turn wrongly started on the new
    // bottle would show up by now.
    frames(30);
    EXPECT_LT(uprightError(first), 1e-6f);
}

TEST_F(PlayerStackTest, WithoutAFirstGradeTemplateTheTouchedBottleBecomesTheFirst) {
    // With the template cleared there is nothing to swap in. The pick-up must still work, using
    // the touched bottle and naming the cause in the log.
    run.gm->perfume_level1 = {};
    SceneObject& touched = makeBottle({2.0f, kBottleY, 30.0f}, "perfume_level2");
    stack->PickUp(touched, false);
    ASSERT_EQ(stack->stack_list.size(), 1u);
    EXPECT_EQ(stack->stack_list[0].get(), &touched);
    expectNear(pos(touched), pos(*run.player) + kFirst, "placed as a first bottle");
    EXPECT_EQ(logCount("has no perfume_level1 template"), 1);
}

TEST_F(PlayerStackTest, ABottleAlreadyInTheStackIsNotAddedTwice) {
    auto bottles = stackOf(3);
    stack->PickUp(*bottles[1], false);
    // Comparing the whole list checks length and order together, so moving the bottle to the front
    // would fail as well.
    EXPECT_EQ(entries(), bottles);
}

TEST_F(PlayerStackTest, CancelTweensRestsEveryBottleAndStopsItsTweens) {
    stack->CancelTweens(); // an empty stack: nothing to do
    auto bottles = stackOf(4);
    frames(4);
    // Without a bottle in mid-swell the checks after CancelTweens would pass with nothing
    // cancelled, so the test stops here in that case.
    ASSERT_TRUE(std::any_of(bottles.begin(), bottles.end(), [](auto* b) { return b->transform().localScale().x != 5.0f; }));
    stack->CancelTweens();
    for (auto* b : bottles) {
        EXPECT_FLOAT_EQ(b->transform().localScale().x, 5.0f);
        EXPECT_FALSE(tweening(*b));
    }
    // Parts of the wave that were still waiting for their delay would start within these frames if
    // only the running tweens had been stopped.
    frames(10);
    for (auto* b : bottles) EXPECT_FLOAT_EQ(b->transform().localScale().x, 5.0f) << "nothing resumes";
}

TEST_F(PlayerStackTest, WaveMoveUpHopsFromTheGivenEntryBackToThePlayer) {
    auto bottles = stackOf(3);
    settle();
    std::vector<float> base;
    // Every entry stands 0.2 higher than the one before, so each hop is measured against the
    // bottle's own height.
    for (auto* b : bottles) base.push_back(pos(*b).y);

    ASSERT_TRUE(engine().callOperation(*stack, "WaveMoveUp", platform::core::OpArg{1}));
    frames(3); // 0.05 s: entry 1 is near the top of its 0.5 hop; the others wait
    EXPECT_GT(pos(*bottles[1]).y, base[1] + 0.4f);
    EXPECT_FLOAT_EQ(pos(*bottles[0]).y, base[0]);
    EXPECT_FLOAT_EQ(pos(*bottles[2]).y, base[2]) << "entries ahead of the start do not hop";
    frames(6); // 0.15 s: entry 1 is down, entry 0 is hopping
    EXPECT_NEAR(pos(*bottles[1]).y, base[1], 1e-4f);
    EXPECT_GT(pos(*bottles[0]).y, base[0] + 0.1f);
    frames(12);
    // After 21 frames, 0.35 s, each hop must have ended exactly where it began; a remainder would
    // add up over repeated waves.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pos(*bottles[i]).y, base[i], 1e-4f) << "entry " << i;
        EXPECT_FALSE(tweening(*bottles[i]));
    }

    // An entry past the end of the stack is named and nothing hops.
    ASSERT_TRUE(engine().callOperation(*stack, "WaveMoveUp", platform::core::OpArg{3}));
    // Valid entries of a stack of three are 0 to 2, so 3 is the first index past the end. The call
    // itself still succeeds, and the log tells that nothing was done.
    EXPECT_EQ(logCount("WaveMoveUp from entry 3 of a stack of 3"), 1);
    for (auto* b : bottles) EXPECT_FALSE(tweening(*b));
}

TEST_F(PlayerStackTest, TheSidewaysSpeedIsTheChangeOfXOverTheLastFrame) {
    // The run's first frame measured from location_x 0.
    EXPECT_FLOAT_EQ(stack->current_speed_on_x, 5.0f);
    // location_x holds the x of the last frame. The player stands at 5, so the first difference is
    // 5 - 0 = 5.
    EXPECT_FLOAT_EQ(stack->location_x, 5.0f);
    run.player->transform().setPosition(pos(*run.player) + glm::vec3(0.5f, 0.0f, 0.0f));
    frames(1);
    // The result is 5.5 - 5 = 0.5, not divided by the frame time. One frame later x has not
    // changed, and the speed falls back to 0.
    EXPECT_FLOAT_EQ(stack->current_speed_on_x, 0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(stack->current_speed_on_x, 0.0f);
    EXPECT_FLOAT_EQ(stack->location_x, 5.5f);
}

TEST_F(PlayerStackTest, TheStateDumpShowsTheStackAsPathsAndEveryBottlesState) {
    auto bottles = stackOf(2);
    bottles[0]->setName("First");
    bottles[1]->setName("Second");
    // A value set by hand on one bottle shows that the dump reads the live field.
    script(*bottles[1]).lastMultiplier = 3;
    const auto dump = app::dumpState(engine());
    const nlohmann::ordered_json* playerFields = nullptr;
    std::vector<const nlohmann::ordered_json*> bottleFields;
    for (const auto& o : dump["objects"])
        for (const auto& c : o["components"]) {
            // These pointers lead into dump, so it must stay alive and unchanged until the last
            // check.
            if (c["type"] == "PlayerScript") playerFields = &c["fields"];
            // Only the two named bottles are collected. Index 1 below stands for Second, so the
            // test relies on the dump listing First before it.
            if (c["type"] == "PerfumeScript" && (o["name"] == "First" || o["name"] == "Second")) bottleFields.push_back(&c["fields"]);
        }
    ASSERT_NE(playerFields, nullptr);
    EXPECT_EQ((*playerFields)["stack_list"], nlohmann::ordered_json::array({"First", "Second"}));
    EXPECT_EQ((*playerFields)["is_Entered"], false);
    ASSERT_EQ(bottleFields.size(), 2u);
    for (const char* field : {"is_picked", "is_full", "is_rotated", "is_deposited", "is_sold", "is_stolen", "is_entered",
                              "is_finished", "PerfumeLevel", "lastMultiplier", "PerfumeObject", "thiefHand"})
        EXPECT_TRUE(bottleFields[1]->contains(field)) << field;
    EXPECT_EQ((*bottleFields[1])["lastMultiplier"], 3);
    EXPECT_EQ((*bottleFields[1])["is_picked"], true);
    EXPECT_EQ((*bottleFields[1])["PerfumeObject"], "Second/PerfumeObject");
}

// ---- losses ---------------------------------------------------------------------------------

struct LossCase {
    // Also becomes the end of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* label;
    int lost; // entry of a stack of four
};

class LossTest : public PlayerStackTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LossTest, AnObstacleScattersTheBottlesAheadAndKnocksBackTheRest) {
    const LossCase c = GetParam();
    auto bottles = stackOf(4);
    settle();
    std::vector<glm::vec3> before;
    for (auto* b : bottles) before.push_back(pos(*b));
    const float playerZ = pos(*run.player).z;
    // The bottle is destroyed some frames after the hit, and the Ref makes that visible where the
    // raw pointer in bottles would dangle.
    Ref<SceneObject> lost(bottles[c.lost]);

    stack->SonicDestroyPart(*bottles[c.lost]);
    // The lost entry and everything after it leave the list. With lost = 1 only entry 0 remains,
    // and with lost = 0 the stack is empty.
    EXPECT_EQ(entries(), std::vector<SceneObject*>(bottles.begin(), bottles.begin() + c.lost));
    for (int i = c.lost; i < 4; ++i) EXPECT_FALSE(script(*bottles[i]).is_picked) << "entry " << i;

    frames(3); // 0.05 s: the lost bottle is shrinking
    EXPECT_LT(lost->transform().localScale().x, 4.0f);
    frames(12); // 0.25 s: the scattered bottles have gone 0.875 of the way (ease-out cubic)
    std::vector<glm::vec3> midway;
    // The lost bottle is read here as well, which works only because its shrink has not ended at
    // 0.25 s. Halfway through the 0.5 s scatter the cubic gives 1 - 0.5^3 = 0.875.
    for (auto* b : bottles) midway.push_back(pos(*b));
    frames(27); // 0.7 s
    EXPECT_FALSE(lost) << "the lost bottle is destroyed once it has shrunk";
    EXPECT_NEAR(pos(*run.player).z, playerZ - 25.0f, 1e-3f);
    // The kept bottles go back by the same 25 as the player, so the stack keeps its shape.
    for (int i = 0; i < c.lost; ++i) expectNear(pos(*bottles[i]), before[i] - glm::vec3(0, 0, 25), "kept entry " + std::to_string(i), 1e-3f);
    // Starts behind the lost entry, whose object no longer exists. For the front case the loop has
    // nothing to do.
    for (int i = c.lost + 1; i < 4; ++i) {
        const glm::vec3 p = pos(*bottles[i]);
        EXPECT_FLOAT_EQ(p.y, 6.82f) << "entry " << i;
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LE(p.x, 15.0f);
        // The landing range is fixed across the track, x from -3 to 15, but counts along it from
        // each bottle's own start, 4 to 20 ahead.
        EXPECT_GE(p.z, before[i].z + 4.0f);
        EXPECT_LE(p.z, before[i].z + 20.0f);
        // Progress is measured along z because that distance is at least 4, so the division cannot
        // meet a zero. The move in x may be tiny.
        const float progress = (midway[i].z - before[i].z) / (p.z - before[i].z);
        EXPECT_NEAR(progress, 0.875f, 0.01f) << "entry " << i;
    }
}

// The three cases cover the split from both ends: three kept and none scattered, one kept and two
// scattered, none kept and three scattered.
INSTANTIATE_TEST_SUITE_P(Entries, LossTest,
                         ::testing::Values(LossCase{"front", 3}, LossCase{"middle", 1}, LossCase{"nearest", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerStackTest, AStolenBottleHittingAnObstacleIsNotShrunkAway) {
    auto bottles = stackOf(2);
    settle();
    // The mark must be set before the hit, since it decides whether the bottle shrinks. The bottle
    // still leaves the stack either way.
    script(*bottles[1]).is_stolen = true;
    stack->SonicDestroyPart(*bottles[1]);
    frames(20);
    ASSERT_TRUE(Ref<SceneObject>(bottles[1]));
    EXPECT_FLOAT_EQ(bottles[1]->transform().localScale().x, 5.0f);
    EXPECT_EQ(entries(), std::vector<SceneObject*>{bottles[0]});
}

TEST_F(PlayerStackTest, ScatteredBottlesLandAcrossTheTrackAheadOfThemselves) {
    // One bottle is hit and 39 scatter, enough landings for the spread checks at the end to mean
    // something.
    auto bottles = stackOf(40);
    settle();
    std::vector<float> zBefore;
    for (auto* b : bottles) zBefore.push_back(pos(*b).z);
    stack->SonicDestroyPart(*bottles[0]);
    frames(40);
    // The start values lie outside any allowed landing, so the first bottle replaces all four.
    float minX = 100.0f, maxX = -100.0f, minAhead = 100.0f, maxAhead = -100.0f;
    for (size_t i = 1; i < bottles.size(); ++i) {
        const glm::vec3 p = pos(*bottles[i]);
        EXPECT_FLOAT_EQ(p.y, 6.82f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minAhead = std::min(minAhead, p.z - zBefore[i]);
        maxAhead = std::max(maxAhead, p.z - zBefore[i]);
    }
    EXPECT_GE(minX, -3.0f);
    EXPECT_LE(maxX, 15.0f);
    // Far up the stack z is above 150, where subtracting two floats loses some precision, hence
    // the small slack on both limits.
    EXPECT_GE(minAhead, 4.0f - 1e-3f);
    EXPECT_LE(maxAhead, 20.0f + 1e-3f);
    // The limits are 18 wide and 16 long. Asking for half of each catches landings that bunch in
    // one place without depending on exact random values.
    EXPECT_GT(maxX - minX, 9.0f) << "spread across the track";
    EXPECT_GT(maxAhead - minAhead, 8.0f) << "spread along it";
}

TEST_F(PlayerStackTest, TheSameSeedScattersTheSameWayInEveryScene) {
    // The lambda reads the current stack on each call, so the second call works on the run that
    // makeRun builds in between.
    auto landings = [this] {
        auto bottles = stackOf(6);
        settle();
        stack->SonicDestroyPart(*bottles[0]);
        frames(40);
        std::vector<glm::vec3> out;
        for (size_t i = 1; i < bottles.size(); ++i) out.push_back(pos(*bottles[i]));
        return out;
    };
    const auto first = landings();
    // Randomness used elsewhere in between is forgotten: each scene starts from the run's seed.
    for (int i = 0; i < 7; ++i) engine().random().value();
    makeRun();
    const auto second = landings();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, not within a tolerance: the same seed and the same steps must give the
    // same numbers.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "bottle " << i;
}

TEST_F(PlayerStackTest, AThiefTakingTheOnlyBottleLeavesItAndKnocksThePlayerBackFaster) {
    auto bottles = stackOf(1);
    settle();
    const glm::vec3 at = pos(*bottles[0]);
    const float playerZ = pos(*run.player).z;
    // With false the taker keeps the bottle, so it leaves the list but is not destroyed. No other
    // entry exists, so nothing scatters.
    stack->AfterStealing(*bottles[0], false);
    EXPECT_TRUE(stack->stack_list.empty());
    EXPECT_FALSE(script(*bottles[0]).is_picked);
    frames(25); // 0.417 s: a 0.4 s knock-back is over
    EXPECT_FLOAT_EQ(pos(*run.player).z, playerZ - 25.0f);
    ASSERT_TRUE(Ref<SceneObject>(bottles[0])) << "the hand keeps it";
    // The player goes back by 25 while the bottle does not, which shows that it no longer belongs
    // to the stack.
    expectNear(pos(*bottles[0]), at, "the taken bottle is left to its taker");
}

TEST_F(PlayerStackTest, ACustomerTakingABottleDestroysItAndScattersTheOnesAheadLinearly) {
    auto bottles = stackOf(3);
    settle();
    std::vector<glm::vec3> before;
    for (auto* b : bottles) before.push_back(pos(*b));
    Ref<SceneObject> taken(bottles[0]);
    // With true the bottle is destroyed inside the call. Its position was saved before, and
    // bottles[0] must not be used from here on, so the later loops start at 1.
    stack->AfterStealing(*bottles[0], true);
    EXPECT_FALSE(taken) << "gone at once";
    EXPECT_TRUE(stack->stack_list.empty());
    frames(15); // 0.25 s of 0.5: halfway
    std::vector<glm::vec3> midway{pos(*bottles[1]), pos(*bottles[2])};
    frames(20);
    for (size_t i = 1; i < 3; ++i) {
        const glm::vec3 end = pos(*bottles[i]);
        EXPECT_FALSE(script(*bottles[i]).is_picked);
        // midway has no place for the taken bottle, so its index is one lower. A linear move is at
        // the midpoint after half its time, whereas the obstacle's ease-out would already be at
        // 0.875.
        expectNear(midway[i - 1], (before[i] + end) * 0.5f, "bottle " + std::to_string(i), 0.02f);
    }
}

TEST_F(PlayerStackTest, ABottleOutsideTheStackLeavesTheStackAndThePlayerAlone) {
    auto bottles = stackOf(3);
    settle();
    const float playerZ = pos(*run.player).z;
    std::vector<glm::vec3> before;
    for (auto* b : bottles) before.push_back(pos(*b));

    // These three never went through PickUp, so the calls below get bottles that the list does not
    // hold.
    SceneObject& hit = makeBottle({0.0f, kBottleY, 300.0f});
    SceneObject& taken = makeBottle({0.0f, kBottleY, 310.0f});
    SceneObject& given = makeBottle({0.0f, kBottleY, 320.0f});
    Ref<SceneObject> hitRef(hit), takenRef(taken), givenRef(given);
    stack->SonicDestroyPart(hit);
    stack->AfterStealing(taken, false);
    stack->AfterStealing(given, true);
    EXPECT_FALSE(givenRef) << "a customer still takes it";
    // At 0.75 s a shrink, a scatter or a knock-back would be over, so the unchanged positions
    // below are final.
    frames(45);
    EXPECT_FALSE(hitRef) << "it still shrinks away";
    EXPECT_TRUE(takenRef);
    EXPECT_EQ(entries(), bottles);
    EXPECT_FLOAT_EQ(pos(*run.player).z, playerZ);
    // Exact equality, because with the run off nothing may touch the carried bottles at all.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pos(*bottles[i]), before[i]);
}

// ---- the player's own contacts ----------------------------------------------------------------

TEST_F(PlayerStackTest, SpeedUpTriggersRestoreTheSpeedAndSwitchStationsOff) {
    struct Case {
        const char* tag;
        bool parentOff, station1Off, station2Off;
    };
    // The first trigger switches off its own parent and station 1, the second only station 2 and
    // leaves its parent on.
    for (Case c : {Case{"faster1", true, true, false}, Case{"faster2", false, false, true}}) {
        makeRun();
        auto& station1 = engine().scene().createObject("Station1");
        auto& station2 = engine().scene().createObject("Station2");
        run.gm->station_1 = &station1;
        run.gm->station_2 = &station2;
        auto& holder = engine().scene().createObject("Holder");
        auto& trigger = marker(c.tag, {0, -50, 0}, &holder);
        // Slower than the 28 expected afterwards, so the check proves that the contact set the
        // speed.
        run.gm->PlayerSpeed = 20.0f;
        stack->onTriggerBegin(trigger);
        EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f) << c.tag;
        EXPECT_EQ(!holder.activeSelf(), c.parentOff) << c.tag;
        EXPECT_EQ(!station1.activeSelf(), c.station1Off) << c.tag;
        EXPECT_EQ(!station2.activeSelf(), c.station2Off) << c.tag;
    }
}

TEST_F(PlayerStackTest, TheFinishStopsTheRunAndTheFinishLineStopsSteering) {
    run.gm->game_Started = true;
    auto& finish = marker("Finish");
    // The second contact must leave the same state as the first, so touching the finish again does
    // not toggle anything.
    for (int i = 0; i < 2; ++i) {
        stack->onTriggerBegin(finish);
        EXPECT_FALSE(run.gm->game_Started);
        EXPECT_TRUE(run.gm->game_Finished);
        EXPECT_TRUE(run.gm->hands_completed);
        EXPECT_FALSE(run.gm->drag_stopper);
    }
    // Steering stops only at this second marker. Between the two the run is already over but
    // drag_stopper is still false.
    stack->onTriggerBegin(marker("Finish_Line"));
    EXPECT_TRUE(run.gm->drag_stopper);
}

TEST_F(PlayerStackTest, OtherTagsLeaveTheRunAlone) {
    run.gm->PlayerSpeed = 20.0f;
    // "faster" and "falser" come close to the handled tags, so a match on only the start or the
    // length of the name would fail here.
    for (const char* tag : {"Perfume", "Obstacle", "Station", "faster", "falser", "Untagged"}) {
        stack->onTriggerBegin(marker(tag));
        EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 20.0f) << tag;
        EXPECT_FALSE(run.gm->game_Finished || run.gm->hands_completed || run.gm->drag_stopper) << tag;
    }
}

} // namespace
} // namespace game_test
