// The library's timing rules: when the start value is taken, zero-length tweens, update order,
// tweens started from callbacks, inactive and destroyed targets, cancelling, owners, failures,
// the pool, and what a scene load ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/type_builder.h"
#include "tween_fixture.h"

// Starts tweens on scene objects or plain values, advances time in whole frames, then checks the
// objects' values, the callback counts and the number of live tweens. Starting a tween changes
// nothing by itself. The tween phase, which follows the update phase, applies the value, calls
// onUpdate and, when the time is up, onComplete. Callbacks count into locals captured by
// reference, so exact counts show which updates ran. The registration gives UpdateAction, which
// serves as a tween's owner and runs code in the update phase, the type name that the expected log
// lines contain.
SCENTSTACK_REGISTER(tween_test::UpdateAction, platform::core::Behaviour, "TweenTestUpdateAction")

namespace tween_test {
namespace {

// The coarse step is an eighth of a second, which a float holds exactly, so the sums have no
// rounding and the delay ends precisely on the fourth frame.
TEST_F(TweenTest, StartValueIsTakenWhenTheDelayHasPassed) {
    SceneObject& o = object("Mover");
    int updates = 0;
    tweens.move(o, {10, 0, 0}, 1.0f).delay(0.5f).onUpdate([&] { ++updates; });

    frames(2, kCoarseStep);
    EXPECT_EQ(o.transform().position().x, 0.0f) << "nothing moves during the delay";
    EXPECT_EQ(updates, 0) << "no update callback during the delay";
    // Other code moves the object while the tween still waits: the tween starts from there.
    o.transform().setPosition({4, 0, 0});
    frames(2, kCoarseStep); // the delay ends exactly now: the start value is taken, no time has run
    EXPECT_EQ(o.transform().position().x, 4.0f);
    EXPECT_EQ(updates, 1);
    // Four steps are 0.5 s of the 1 s duration, so x is 4 + (10 - 4) * 0.5 = 7. A start value
    // taken when the tween was created would give 5.
    frames(4, kCoarseStep);
    EXPECT_FLOAT_EQ(o.transform().position().x, 7.0f) << "halfway from 4, not from 0";
}

TEST_F(TweenTest, DurationZeroAppliesAndCompletesAtTheNextUpdate) {
    SceneObject& o = object("Bottle");
    int completed = 0;
    tweens.scale(o, {5, 5, 5}, 0.0f).onComplete([&] { ++completed; });
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f)) << "starting a tween changes nothing by itself";
    EXPECT_EQ(completed, 0);

    frames(1);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(5.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.liveCount(), 0u);
    frames(3);
    EXPECT_EQ(completed, 1) << "completes once";
}

// Compare the test of tweens started in a callback: here the tween exists before the frame's tween
// phase begins, so that same phase already picks it up.
TEST_F(TweenTest, ATweenStartedInTheUpdatePhaseAdvancesInTheSameFrame) {
    SceneObject& o = object("Customer", {2, 0, 0});
    int completed = 0;
    auto& starter = o.add<UpdateAction>();
    starter.action = [&](UpdateAction& self) {
        // The target is the object's own position, so nothing visibly moves. Only the completion
        // count can show that the zero-length tween was processed.
        tweens.move(self.object(), self.object().transform().position(), 0.0f).onComplete([&] { ++completed; });
        self.action = nullptr;
    };
    frames(1);
    EXPECT_EQ(completed, 1) << "the tween phase follows the update phase within the frame";
}

TEST_F(TweenTest, TweensUpdateInTheOrderTheyWereStarted) {
    // Used and freed slots first, so that start order and slot order differ.
    for (int i = 0; i < 3; ++i) tweens.value(0, 1, 0);
    // One frame ends the three zero-length tweens and frees their slots. The assertion makes sure
    // the four tweens below start with none of them still live.
    frames(1);
    ASSERT_EQ(tweens.liveCount(), 0u);

    std::vector<std::string> order;
    // The name is captured by value because the loop variable changes with each round, while the
    // shared list is captured by reference. With a duration of 0 all four complete in one update,
    // so the list records the order within that update.
    for (const char* name : {"A", "B", "C", "D"}) tweens.value(0, 1, 0).onComplete([&order, name] { order.push_back(name); });
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
}

// A tween started while the tween phase is running waits for the next one, even with zero length.
// A chain of zero-length tweens that start each other therefore takes one frame per link and
// cannot loop within a single update.
TEST_F(TweenTest, ATweenStartedInACallbackFirstUpdatesOnTheNextUpdate) {
    SceneObject& o = object("Customer");
    bool secondDone = false;
    tweens.value(0, 1, 0).onComplete([&] {
        tweens.move(o, {1, 0, 0}, 0.0f).onComplete([&] { secondDone = true; });
    });

    frames(1);
    EXPECT_EQ(o.transform().position().x, 0.0f) << "started during this update: not advanced in it";
    EXPECT_TRUE(tweens.isTweening(o));
    EXPECT_FALSE(secondDone);
    frames(1);
    EXPECT_EQ(o.transform().position().x, 1.0f);
    EXPECT_TRUE(secondDone);
}

// Covers both ways of being inactive: the child through its parent, the other object by its own
// switch. Twenty frames at 60 per second are about 0.33 s, enough for both tweens of 0.25 s.
TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
    SceneObject& parent = object("Panel");
    SceneObject& child = engine.scene().createObject("Element", &parent);
    SceneObject& self = object("Hidden");
    int completed = 0;
    tweens.scale(child, {2, 2, 2}, 0.25f).onComplete([&] { ++completed; });
    tweens.moveX(self, 3.0f, 0.25f).onComplete([&] { ++completed; });
    parent.setActive(false);
    self.setActive(false);

    frames(20);
    EXPECT_EQ(child.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(self.transform().position().x, 3.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
    SceneObject& bottle = object("Bottle");
    int updates = 0, completed = 0;
    tweens.move(bottle, {0, 0, 10}, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] { ++completed; });
    // This tween writes no property, yet naming the bottle as its target ties its life to the
    // bottle just as the move tween's is.
    tweens.value(bottle, 0, 1, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] { ++completed; });
    frames(10);
    // Two tweens with one update in each of ten frames make 20. The same number after the
    // destruction proves that no further callback ran.
    ASSERT_EQ(updates, 20);

    engine.destroy(bottle);
    // Checked before any frame has run: the object must stop counting as tweened at once, not at
    // the next update.
    EXPECT_FALSE(tweens.isTweening(bottle));
    frames(120);
    EXPECT_EQ(updates, 20) << "no callback reaches a destroyed target";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.liveCount(), 0u);
    EXPECT_EQ(warningCount(), 0) << "ending this way is normal, not a fault";
}

TEST_F(TweenTest, CancellingAnObjectEndsAllItsTweensWhereTheyStandWithoutCompletion) {
    SceneObject& bottle = object("Bottle");
    SceneObject& other = object("Other");
    int completed = 0;
    tweens.move(bottle, {10, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    tweens.scale(bottle, {7, 7, 7}, 1.0f).delay(0.5f).onComplete([&] { ++completed; });
    tweens.value(bottle, 0, 1, 1.0f).onComplete([&] { ++completed; });
    tweens.move(other, {10, 0, 0}, 0.5f).onComplete([&] { ++completed; });
    // Fifteen frames are 0.25 s: the move is under way and the scale tween is still within its 0.5
    // s delay, so the cancel meets both a running and a waiting tween.
    frames(15);
    float x = bottle.transform().position().x;
    ASSERT_GT(x, 0.0f);

    tweens.cancel(bottle);
    EXPECT_FALSE(tweens.isTweening(bottle));
    EXPECT_TRUE(tweens.isTweening(other));
    // One more second is longer than any of the tweens had left, so a survivor of the cancel would
    // show up as a changed value or an extra completion.
    frames(60);
    EXPECT_EQ(bottle.transform().position().x, x) << "stays where it was";
    EXPECT_EQ(bottle.transform().localScale(), glm::vec3(1.0f)) << "the delayed tween never started";
    EXPECT_EQ(completed, 1) << "only the other object's tween completes";
    EXPECT_EQ(other.transform().position().x, 10.0f);
}

// Cancelling by handle ends a single tween, whereas cancelling by object ends all tweens on it.
// The handle is taken from the end of the call chain, after the callbacks are attached.
TEST_F(TweenTest, AHandleCancelsOneTweenAndNamesNothingOnceItHasEnded) {
    SceneObject& o = object("Zone");
    int completed = 0;
    TweenHandle moving = tweens.move(o, {10, 0, 0}, 0.5f).onComplete([&] { ++completed; });
    TweenHandle scaling = tweens.scale(o, {2, 2, 2}, 0.5f).onComplete([&] { ++completed; });
    EXPECT_TRUE(tweens.isRunning(moving));
    tweens.cancel(moving);
    EXPECT_FALSE(tweens.isRunning(moving));
    EXPECT_TRUE(tweens.isTweening(o)) << "the scale tween still runs";

    frames(40);
    EXPECT_EQ(o.transform().position().x, 0.0f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.isRunning(scaling));

    // A stale handle must not reach the tween that reuses its slot.
    TweenHandle reused = tweens.move(o, {5, 0, 0}, 0.5f);
    tweens.cancel(moving);
    tweens.cancel(scaling);
    EXPECT_TRUE(tweens.isRunning(reused));
    // A default-made handle names no tween, so it can be held as "nothing running" and asked about
    // without a check first.
    EXPECT_FALSE(tweens.isRunning(TweenHandle{}));
}

TEST_F(TweenTest, ATweenTiedToAnOwnerEndsQuietlyWhenTheOwnerGoes) {
    SceneObject& panel = object("Panel");
    SceneObject& element = object("Element");
    auto& owner = panel.add<UpdateAction>();
    int updates = 0, completed = 0;
    tweens.scale(element, {2, 2, 2}, 0.5f).owner(owner).onUpdate([&] { ++updates; }).onComplete([&] { ++completed; });
    frames(5);
    panel.setActive(false);
    frames(5);
    EXPECT_EQ(updates, 10) << "an inactive owner does not stop its tweens";

    // Only the owner component is destroyed. The tweened element is still there, so the end of the
    // tween can come from nothing but the owner tie.
    engine.destroy(owner);
    frames(60);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.liveCount(), 0u);
}

// The duration of 0.25 s takes two coarse steps, so onUpdate throws twice but is logged once. The
// exception must stay inside the callback call: the value is still applied, the completion still
// runs and the other tween still gets both its updates.
TEST_F(TweenTest, AThrowingCallbackIsLoggedInItsOwnersNameAndTheLibraryGoesOn) {
    SceneObject& o = object("Hand");
    auto& owner = o.add<UpdateAction>();
    SceneObject& other = object("Other");
    int otherUpdates = 0, completed = 0;
    tweens.moveX(o, 10.0f, 0.25f).owner(owner).onUpdate([] { throw std::runtime_error("update broke"); }).onComplete([&] {
        ++completed;
        throw std::runtime_error("completion broke");
    });
    tweens.moveX(other, 10.0f, 0.25f).onUpdate([&] { ++otherUpdates; });

    frames(4, kCoarseStep);
    EXPECT_EQ(otherUpdates, 2);
    EXPECT_EQ(o.transform().position().x, 10.0f) << "the failing tween still ran to its end";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(warningsContaining("Hand/TweenTestUpdateAction.tween onUpdate: update broke"), 1) << "logged once per place";
    EXPECT_EQ(warningsContaining("Hand/TweenTestUpdateAction.tween onComplete: completion broke"), 1);
}

// With zero length, the update and the completion fall in the same pass. The system therefore has
// to notice, after onUpdate returns, that the tween was cancelled before it goes on to onComplete.
TEST_F(TweenTest, CancellingFromItsOwnUpdateCallbackSkipsTheCompletion) {
    SceneObject& o = object("Bottle");
    int completed = 0;
    tweens.scale(o, {3, 3, 3}, 0.0f).onUpdate([&] { tweens.cancel(o); }).onComplete([&] { ++completed; });
    frames(1);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(3.0f)) << "the value of that update was applied";
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ThePoolGrowsAsNeededNeverDropsATweenAndReusesItsSlots) {
    constexpr int kCount = 5000;
    int completed = 0;
    for (int i = 0; i < kCount; ++i) tweens.value(0, 1, 0.1f).onComplete([&] { ++completed; });
    EXPECT_EQ(tweens.liveCount(), static_cast<size_t>(kCount));
    // A tween of 0.1 s needs about six frames at 60 per second, so ten end them all and leave
    // every slot free for the second round.
    frames(10);
    EXPECT_EQ(completed, kCount);
    const size_t pool = tweens.poolSize();
    EXPECT_GE(pool, static_cast<size_t>(kCount));

    for (int i = 0; i < kCount; ++i) tweens.value(0, 1, 0.1f).onComplete([&] { ++completed; });
    frames(10);
    EXPECT_EQ(completed, 2 * kCount);
    // Equality, not just an upper limit: a second round of the same size must fit entirely into
    // the slots the first one left.
    EXPECT_EQ(tweens.poolSize(), pool) << "freed slots are used again";
}

TEST_F(TweenTest, NegativeDurationsAndDelaysCountAsZero) {
    SceneObject& o = object("Odd");
    int completed = 0;
    // Were the values not raised to zero, a negative duration would give a meaningless progress.
    // As it is, the tween behaves like a zero-length one without delay and finishes on its first
    // update.
    tweens.moveX(o, 2.0f, -1.0f).delay(-3.0f).onComplete([&] { ++completed; });
    frames(1);
    EXPECT_EQ(o.transform().position().x, 2.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ASceneLoadEndsTheTweensOfTheSceneTornDown) {
    SceneObject& o = object("Old");
    int updates = 0;
    tweens.move(o, {1, 0, 0}, 5.0f).onUpdate([&] { ++updates; });
    // Has neither target nor owner, so no destroyed object could end it. The scene load itself
    // must do so.
    tweens.value(0, 1, 5.0f).onUpdate([&] { ++updates; });
    frames(1);
    ASSERT_EQ(updates, 2);

    engine.loadEmptyScene("Next");
    EXPECT_EQ(tweens.liveCount(), 0u) << "a tween tied to nothing belonged to the old scene";
    SceneObject& fresh = object("New");
    // Started after the load to show that the system still takes and runs new tweens. The objects
    // of the old scene must not be touched from here on.
    tweens.moveX(fresh, 1.0f, 0.0f);
    frames(1);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(fresh.transform().position().x, 1.0f);
}

TEST_F(TweenTest, TheStateDumpCountsLiveTweens) {
    SceneObject& o = object("Zone");
    tweens.scale(o, {2, 2, 2}, 1.0f);
    tweens.value(0, 1, 1.0f).pingPong(-1);
    tweens.value(0, 1, 0.0f);
    frames(1);
    nlohmann::json dump;
    tweens.dumpState(dump);
    // Three were started, but the zero-length one ended in the frame just run. The 1 s scale and
    // the endless ping-pong remain, which makes 2.
    EXPECT_EQ(dump["tweens"]["live"], 2);
}

} // namespace
} // namespace tween_test

namespace tween_test {
namespace {

// Frame times add up with rounding; a tween of N frames' length ends on the Nth frame, not one late.
TEST_F(TweenTest, ATweenOfNFramesLengthCompletesOnTheNthFrame) {
    struct Case {
        int fps;
        float seconds;
    };
    // The expected frames are 60, 50, 60 and 72. Steps such as 1/60 have no exact float value, so
    // their sum may fall just short of the duration on the last frame.
    for (const Case c : {Case{60, 1.0f}, Case{50, 1.0f}, Case{30, 2.0f}, Case{144, 0.5f}}) {
        SceneObject& o = object("Bottle");
        // Zero means "not completed yet", which is why the frames are counted from 1. The callback
        // reads the frame counter by reference and so stores the number of the frame being run.
        int completedOn = 0;
        int frame = 0;
        tweens.moveX(o, 3.0f, c.seconds).onComplete([&] { completedOn = frame; });
        const int expected = static_cast<int>(std::lround(c.seconds * static_cast<float>(c.fps)));
        // Stops at the first completion, but allows two frames more than expected, so a tween that
        // ends late is reported with its real frame number instead of 0.
        for (frame = 1; frame <= expected + 2 && completedOn == 0; ++frame) engine.runFrame(1.0f / static_cast<float>(c.fps));
        EXPECT_EQ(completedOn, expected) << c.fps << " fps, " << c.seconds << " s";
        EXPECT_EQ(o.transform().position().x, 3.0f);
    }
}

} // namespace
} // namespace tween_test
