// Thief hands: the one sideways move when the player comes within 60 units, the side a hand
// belongs to, and the endless retreat once a bottle has been stolen into it.
#include "game/game_fixture.h"
#include "game/obstacle_hand_script.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/animator.h"

namespace game_test {
namespace {

// makeHand overwrites run, hand and animator, so the helpers and checks always look at the newest
// hand. A loop over cases therefore has to call makeHand again for each case before it reads them.
class HandTest : public GameTest {
protected:
    // A run whose player stands at `player`, and a hand at `at`; nothing has run yet.
    ObstacleHandScript& makeHand(glm::vec3 at, glm::vec3 player = {5.0f, 0.0f, -1000.0f}, bool onPlatform = false,
                                 bool withAnimator = true) {
        RunSetup setup;
        setup.playerStart = player;
        run = buildRun(setup);
        hand = &engine().scene().createObject("Hand");
        hand->setTag("Hand");
        hand->transform().setPosition(at);
        auto& box = hand->add<platform::physics::BoxCollider>();
        box.setIsTrigger(true);
        if (withAnimator) {
            animator = &hand->add<platform::scene::Animator>();
            // The flag starts as false, so a later true can only come from a frame that has run
            // since setup.
            animator->parameters.push_back({"isStolen", false, false});
        }
        auto& script = hand->add<ObstacleHandScript>();
        script.gameMng = run.gm;
        script.onPlatform = onPlatform;
        return script;
    }
    float handX() const { return hand->transform().position().x; }

    RunScene run;
    platform::core::SceneObject* hand = nullptr;
    platform::scene::Animator* animator = nullptr;
};

TEST_F(HandTest, TheFirstFrameSetsTheLatchAndTheSide) {
    struct Case {
        float x;
        bool onRight;
    };
    // The values 0 and 0.001 sit on either side of the boundary: a hand is on the right only when
    // its x is strictly above 0. The default player stands 1000 units back, so no move can disturb
    // the position check.
    for (Case c : {Case{-20.0f, false}, Case{0.0f, false}, Case{0.001f, true}, Case{20.0f, true}}) {
        ObstacleHandScript& h = makeHand({c.x, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(h.Timer, 1.0f);
        frames(1);
        EXPECT_FLOAT_EQ(h.Timer, -1.0f) << "x " << c.x;
        EXPECT_EQ(h.onRight, c.onRight) << "x " << c.x << ": a hand at x 0 belongs to the left";
        EXPECT_FLOAT_EQ(handX(), c.x) << "the player is far away";
    }
}

TEST_F(HandTest, TheMoveNeedsThePlayerStrictlyNearerThan60In3D) {
    struct Case {
        const char* label;
        glm::vec3 offset; // hand minus player
        bool moves;
    };
    // The slanted cases are 3-4-5 triangles: 36² + 48² = 3600, which is exactly 60², so the hand
    // stays. With 35.9 the sum is 3592.81, about 59.94 units, and it moves. The same 36 put into y
    // gives 60 again, which shows that height counts.
    const Case cases[] = {
        {"exactly 60 ahead", {0.0f, 0.0f, 60.0f}, false},
        {"just under 60 ahead", {0.0f, 0.0f, 59.99f}, true},
        {"exactly 60 on a slant (36, 0, 48)", {36.0f, 0.0f, 48.0f}, false},
        {"under 60 on a slant", {35.9f, 0.0f, 48.0f}, true},
        {"48 ahead but 36 up counts as 60", {0.0f, 36.0f, 48.0f}, false},
        {"behind the player counts the same", {0.0f, 0.0f, -59.0f}, true},
    };
    for (const Case& c : cases) {
        // The player stands away from the origin, so a distance measured from the origin would
        // give wrong answers: the hand of the first case is at z 160, yet only 60 away.
        const glm::vec3 player{5.0f, 0.0f, 100.0f};
        ObstacleHandScript& h = makeHand(player + c.offset, player);
        frames(1);
        // A started move shows in three ways after one frame: Timer goes to 3, onPlatform flips
        // from its initial false, and a tween is running on the hand.
        EXPECT_EQ(h.Timer == 3.0f, c.moves) << c.label;
        EXPECT_EQ(h.onPlatform, c.moves) << c.label;
        EXPECT_EQ(engine().service<platform::tween::TweenSystem>().isTweening(*hand), c.moves) << c.label;
    }
}

struct MoveCase {
    const char* label;
    float x;          // the hand's world x (its side)
    bool onPlatform;  // before the move
    // Signed change in world x. Off the platform a right hand gets -10 and a left hand +10; on the
    // platform the signs swap.
    float shift;
    float seconds;
};

class HandMove : public HandTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(HandMove, SlidesOnceByTenOverItsDurationWhetherOrNotTheRunHasStarted) {
    const MoveCase& c = GetParam();
    // All four hands are within reach here. The farthest are 15 aside, 2 up and 50 ahead, which is
    // sqrt(2729), about 52.2 units.
    ObstacleHandScript& h = makeHand({c.x, 2.0f, 50.0f}, {5.0f, 0.0f, 0.0f}, c.onPlatform);
    frames(1); // the player is already within reach on the first frame: the move starts at once
    EXPECT_FALSE(run.gm->game_Started);
    EXPECT_FLOAT_EQ(h.Timer, 3.0f);
    EXPECT_EQ(h.onPlatform, !c.onPlatform);
    // Adding 0.5 before the cast rounds to the nearest frame: at 60 frames a second 0.4 s gives 12
    // and 0.6 s gives 18. The count has to be exact, since one frame moves the hand by at least
    // 0.27, far more than the 0.05 allowed below.
    const int half = static_cast<int>(c.seconds / kStep / 2.0f + 0.5f);
    frames(half - 1);
    EXPECT_NEAR(handX(), c.x + c.shift / 2.0f, 0.05) << c.label << ": linear, halfway at half time";
    // With the frames already run this makes 2 * half + 2, two frames past the end of the slide,
    // so the hand must stand exactly on its target.
    frames(half + 2);
    EXPECT_FLOAT_EQ(handX(), c.x + c.shift) << c.label;
    EXPECT_EQ(hand->transform().position().y, 2.0f);
    EXPECT_EQ(hand->transform().position().z, 50.0f);
    // The player stays near, goes away and comes back: no second move.
    frames(60);
    run.player->transform().setPosition({5.0f, 0.0f, -500.0f});
    frames(10);
    // The player now stands right on the hand, at distance 0. Only the latch left by the first
    // move can hold back a second one.
    run.player->transform().setPosition({c.x + c.shift, 2.0f, 50.0f});
    frames(60);
    EXPECT_FLOAT_EQ(handX(), c.x + c.shift) << c.label;
    EXPECT_EQ(h.onPlatform, !c.onPlatform);
    EXPECT_FALSE(animator->getBool("isStolen"));
}

// The hands slide in from 20 to 10 and from -10 to 0, and out from 10 to 20 and from 0 to -10,
// mirrored around x 5. The last case depends on x 0 counting as left.
INSTANTIATE_TEST_SUITE_P(ObstacleHand, HandMove,
                         ::testing::Values(MoveCase{"the right hand slides in", 20.0f, false, -10.0f, 0.4f},
                                           MoveCase{"the left hand slides in", -10.0f, false, 10.0f, 0.4f},
                                           MoveCase{"the right hand slides out", 10.0f, true, 10.0f, 0.6f},
                                           MoveCase{"the left hand slides out", 0.0f, true, -10.0f, 0.6f}));

TEST_F(HandTest, AHandThatStoleKeepsPullingOutToItsSideAndPlaysStolen) {
    ObstacleHandScript& h = makeHand({20.0f, 0.0f, 50.0f}, {5.0f, 0.0f, -1000.0f});
    // The player is out of reach for this frame, so only the latch and the side are set. The move
    // starts on the next frame, after the player has been brought to about 52 units.
    frames(1);
    run.player->transform().setPosition({5.0f, 0.0f, 0.0f});
    frames(1);
    ASSERT_FLOAT_EQ(h.Timer, 3.0f);
    frames(30);
    ASSERT_FLOAT_EQ(handX(), 10.0f);
    ASSERT_TRUE(h.onPlatform);

    h.i_stole_it = true;
    float previous = handX();
    // Requiring progress on every frame tells the retreat from a single slide, which would come to
    // rest at x 20 and fail the strict comparison.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_GT(handX(), previous) << "frame " << i << " of the retreat";
        previous = handX();
    }
    EXPECT_GT(handX(), 20.0f) << "a new 10-unit step every frame takes it past its start";
    EXPECT_FALSE(h.onPlatform);
    EXPECT_TRUE(animator->getBool("isStolen"));
    EXPECT_FLOAT_EQ(h.Timer, 3.0f);
    EXPECT_TRUE(h.i_stole_it);
}

TEST_F(HandTest, StealingBeforeTheMoveRetreatsAtOnceInsteadOfMoving) {
    struct Case {
        const char* label;
        float x;
        glm::vec3 player;
    };
    // Hands set on the track in the editor, still waiting, when a bottle touches them.
    const Case cases[] = {{"a left hand, the player within reach", 0.0f, {5.0f, 0.0f, 40.0f}},
                          {"a right hand, the player far away", 10.0f, {5.0f, 0.0f, -1000.0f}}};
    for (const Case& c : cases) {
        ObstacleHandScript& h = makeHand({c.x, 0.0f, 50.0f}, c.player, true);
        // Set before the first frame, so the theft competes with the ordinary move. In the first
        // case the player is only about 11 units away, and the theft still wins.
        h.i_stole_it = true;
        frames(1);
        EXPECT_FLOAT_EQ(h.Timer, -1.0f) << c.label << ": no move is made";
        EXPECT_FALSE(h.onPlatform) << c.label;
        EXPECT_TRUE(animator->getBool("isStolen")) << c.label;
        frames(30);
        // The sign turns both directions into a positive distance: the left hand has to get below
        // -10 and the right hand above 20, each more than one 10-unit step.
        const float outwards = h.onRight ? 1.0f : -1.0f;
        EXPECT_GT((handX() - c.x) * outwards, 10.0f) << c.label << ": it pulls out to its own side";
        EXPECT_FLOAT_EQ(h.Timer, -1.0f) << c.label;
    }
}

TEST_F(HandTest, AHandWithoutAnAnimatorRetreatsAndSaysSoOnce) {
    ObstacleHandScript& h = makeHand({20.0f, 0.0f, 50.0f}, {5.0f, 0.0f, -1000.0f}, false, false);
    frames(1);
    h.i_stole_it = true;
    // Each of these five frames runs the retreat without an animator, yet the log may hold the
    // message only once.
    frames(5);
    EXPECT_GT(handX(), 20.0f);
    EXPECT_EQ(logCount("ObstacleHandScript on \"Hand\": no Animator"), 1);
}

} // namespace
} // namespace game_test
