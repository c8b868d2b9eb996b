// Ping-pong loops: legs of the full duration, exact turning points, counts, endless loops, and
// several tweens on one property handing over as the stack's scale wave does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tween_fixture.h"

namespace tween_test {
namespace {

TEST_F(TweenTest, PingPongOnceReachesTheTargetAndComesBackEachLegTheFullDuration) {
    SceneObject& o = object("Bottle");
    int completed = 0;
    tweens.moveX(o, 10.0f, 0.5f).pingPong(1).onComplete([&] { ++completed; });

    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        frames(1, kCoarseStep);
        xs.push_back(o.transform().position().x);
        if (i < 7) {
            EXPECT_EQ(completed, 0) << "not complete after " << (i + 1) * kCoarseStep << " s";
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f}));
    EXPECT_EQ(completed, 1);
    frames(4, kCoarseStep);
    EXPECT_EQ(o.transform().position().x, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PingPongCountIsTheNumberOfRoundTrips) {
    SceneObject& o = object("Pulse");
    int completed = 0, atTarget = 0;
    tweens.scale(o, {2, 2, 2}, 0.25f).pingPong(3).onUpdate([&](float progress) {
        if (progress == 1.0f) ++atTarget;
    }).onComplete([&] { ++completed; });

    frames(11, kCoarseStep); // 1.375 s of 1.5
    EXPECT_EQ(completed, 0);
    frames(1, kCoarseStep);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(atTarget, 3);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, AnEndlessPingPongNeverCompletesUntilCancelled) {
    SceneObject& o = object("Zone");
    int completed = 0;
    float lowest = 1e9f, highest = -1e9f;
    tweens.moveX(o, 1.0f, 0.35f).pingPong(-1).onComplete([&] { ++completed; });
    for (int i = 0; i < 60 * 30; ++i) { // 30 s: about 86 legs
        frames(1);
        lowest = std::min(lowest, o.transform().position().x);
        highest = std::max(highest, o.transform().position().x);
    }
    EXPECT_TRUE(tweens.isTweening(o));
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(lowest, 0.0f, 0.06f) << "keeps coming back to the start";
    EXPECT_NEAR(highest, 1.0f, 0.06f) << "keeps reaching the target";

    tweens.cancel(o);
    frames(30);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.liveCount(), 0u);
}

TEST_F(TweenTest, ALongFrameCarriesItsRestIntoTheNextLeg) {
    SceneObject& o = object("Bottle");
    int completed = 0;
    tweens.moveX(o, 10.0f, 0.5f).pingPong(1).onComplete([&] { ++completed; });
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        frames(1, 0.375f); // a stall: capped to a third of a second
        xs.push_back(o.transform().position().x);
    }
    // After 1/3 s on the way there; after 2/3 s, 1/6 s into the way back; the way back ends at
    // 1 s, on the third frame or (rounding) the fourth.
    ASSERT_EQ(engine.time().frameTime(), Time::kMaxFrameTime);
    EXPECT_NEAR(xs[0], 10.0f * (1.0f / 3.0f) / 0.5f, 1e-4f);
    EXPECT_NEAR(xs[1], 10.0f * (1.0f - (1.0f / 6.0f) / 0.5f), 1e-4f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(xs[3], 0.0f);
}

TEST_F(TweenTest, ThePingPongWayBackRetracesTheEasedWayThere) {
    SceneObject& o = object("Customer");
    tweens.moveX(o, 10.0f, 1.0f).ease(Ease::OutCubic).pingPong(1);
    frames(2, kCoarseStep);
    float there = o.transform().position().x; // 0.25 s into the way there
    frames(12, kCoarseStep);                  // 0.75 s into the way back: the same point of the curve
    EXPECT_NEAR(o.transform().position().x, there, 1e-5f);
    EXPECT_NEAR(there, 10.0f * ease(Ease::OutCubic, 0.25f), 1e-5f);
}

TEST_F(TweenTest, AZeroLengthPingPongCompletesAtOnceBackAtItsStart) {
    SceneObject& o = object("Bottle", {3, 0, 0});
    int completed = 0;
    tweens.moveX(o, 10.0f, 0.0f).pingPong(1).onComplete([&] { ++completed; });
    frames(1);
    EXPECT_EQ(o.transform().position().x, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SeveralTweensOnOnePropertyAllApplyTheLaterOneLast) {
    SceneObject& o = object("Bottle");
    tweens.moveX(o, 10.0f, 1.0f);
    tweens.moveX(o, -10.0f, 0.5f);
    frames(1, kCoarseStep);
    // The first writes 1.25; the second starts from there and writes over it.
    const float from = 1.25f;
    for (int n = 1; n <= 4; ++n) {
        float p = n / 4.0f;
        EXPECT_FLOAT_EQ(o.transform().position().x, from * (1 - p) - 10.0f * p) << "frame " << n;
        frames(1, kCoarseStep);
    }
    // The second has ended; the first still writes its own value.
    EXPECT_FLOAT_EQ(o.transform().position().x, 6.25f);
    frames(3, kCoarseStep);
    EXPECT_EQ(o.transform().position().x, 10.0f);
}

TEST_F(TweenTest, AScaleWaveSwellsAndShrinksWhenTheSecondTweenWaitsForTheFirst) {
    // The stack's wave: to 7.5 over d, then to 5 over d after a delay of d, set up at once.
    SceneObject& o = object("Bottle");
    o.transform().setLocalScale(glm::vec3(5.0f));
    const float d = 0.1f;
    tweens.scale(o, glm::vec3(7.5f), d);
    tweens.scale(o, glm::vec3(5.0f), d).delay(d);
    float highest = 0, lowest = 100;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        highest = std::max(highest, o.transform().localScale().x);
        lowest = std::min(lowest, o.transform().localScale().x);
    }
    EXPECT_NEAR(highest, 7.5f, 1e-3f);
    EXPECT_GE(lowest, 5.0f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(5.0f)) << "ends exactly at rest";
    EXPECT_EQ(tweens.liveCount(), 0u);
}

} // namespace
} // namespace tween_test
