// Delayed calls by operation name: when they run, cancelling, asking, unknown names, failures,
// and calls whose target has gone.
#include <gmock/gmock.h>

#include <stdexcept>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {

// Drives delayed calls through a behaviour with three named operations: two note the frame they
// ran on and one throws. A test queues calls with invoke, steps frames of 1/60 s through the
// fixture, then compares the noted frames with the expected ones. Asked for before the first
// frame, 0.1 s comes due on frame 6 and 0.2 s on frame 12. The update callback lets a case queue
// its call from inside a frame.
class Invoked : public Behaviour {
    SCENTSTACK_TYPE(Invoked)

public:
    static void describe(TypeBuilder<Invoked>& t) {
        t.op("Ping", &Invoked::Ping).op("Pong", &Invoked::Pong).op("Explode", &Invoked::Explode);
    }
    std::vector<uint64_t> pings, pongs;
    std::function<void(Invoked&)> update;

    // Also journalled, so a test can see a call that reached an object after it was freed.
    void Ping() {
        pings.push_back(time().frameCount());
        if (auto* journal = engine().findService<HookLog>()) journal->record(object().name() + ".Ping");
    }
    void Pong() { pongs.push_back(time().frameCount()); }
    void Explode() { throw std::runtime_error("the operation blew up"); }
    void onUpdate() override {
        if (update) update(*this);
    }
};

} // namespace core_test

SCENTSTACK_REGISTER(core_test::Invoked, platform::core::Behaviour, "CoreInvoked")

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DelayedCallTest : public CoreTest {
protected:
    // Built after the CoreTest base, so the engine and scene exist and no frame has run yet. The
    // reference dangles once Clock is destroyed and flushed.
    Invoked& invoked = scene().createObject("Clock").add<Invoked>();
};

struct DelayCase {
    float delay;
    int fromFrame; // 0: before the first frame; otherwise from onUpdate of that frame
    uint64_t expectedFrame;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.delay << " s from frame " << c.fromFrame; }

class DelayTimingTest : public DelayedCallTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTimingTest, RunsOnceOnTheFrameItsTimeHasCome) {
    const DelayCase c = GetParam();
    if (c.fromFrame == 0) invoked.invoke("Ping", c.delay);
    // The count is already 1 inside the first frame, so fromFrame 0 never matches here and such a
    // case queues its call only above.
    invoked.update = [c](Invoked& i) {
        if (static_cast<int>(i.time().frameCount()) == c.fromFrame) i.invoke("Ping", c.delay);
    };
    // Stops one frame short of the due one: for 0.2 s from frame 1, 12 frames pass with the call
    // still pending. The five frames after that hold the due one and four more that would expose a
    // repeat.
    frames(static_cast<int>(c.expectedFrame) - 1);
    EXPECT_THAT(invoked.pings, IsEmpty());
    EXPECT_TRUE(invoked.isInvoking("Ping"));
    frames(5);
    EXPECT_THAT(invoked.pings, ElementsAre(c.expectedFrame)) << c.delay << " s from frame " << c.fromFrame;
    EXPECT_FALSE(invoked.isInvoking("Ping"));
}

// A delay of zero or less, asked for inside a frame, still waits for the next one: -1 s from frame
// 2 runs on frame 3.
INSTANTIATE_TEST_SUITE_P(Core, DelayTimingTest,
                         ::testing::Values(DelayCase{0.2f, 0, 12}, DelayCase{0.2f, 1, 13}, DelayCase{0.5f, 0, 30},
                                           DelayCase{0.0f, 0, 1}, DelayCase{0.0f, 1, 2}, DelayCase{-1.0f, 2, 3}));

TEST_F(DelayedCallTest, CancelInvokeByNameLeavesTheOthers) {
    invoked.invoke("Ping", 0.1f);
    invoked.invoke("Pong", 0.1f);
    invoked.cancelInvoke("Ping");
    EXPECT_FALSE(invoked.isInvoking("Ping"));
    EXPECT_TRUE(invoked.isInvoking("Pong"));
    frames(10);
    EXPECT_THAT(invoked.pings, IsEmpty());
    EXPECT_THAT(invoked.pongs, ElementsAre(6u));
}

TEST_F(DelayedCallTest, CancelInvokeWithoutANameCancelsEveryCallOfThisBehaviourOnly) {
    Invoked& other = scene().createObject("Other").add<Invoked>();
    invoked.invoke("Ping", 0.1f);
    invoked.invoke("Pong", 0.2f);
    other.invoke("Ping", 0.1f);
    invoked.cancelInvoke();
    frames(20);
    EXPECT_THAT(invoked.pings, IsEmpty());
    EXPECT_THAT(invoked.pongs, IsEmpty());
    EXPECT_THAT(other.pings, ElementsAre(6u));
}

TEST_F(DelayedCallTest, AnUnknownNameIsReportedAndIgnored) {
    invoked.invoke("NoSuchOperation", 0.1f);
    EXPECT_FALSE(invoked.isInvoking("NoSuchOperation"));
    EXPECT_EQ(warningsContaining("NoSuchOperation"), 1);
    EXPECT_EQ(warningsContaining("Clock/CoreInvoked"), 1) << "the warning names the object and the type";
    // Runs past 0.1 s, when the call would have come due, to show that no second warning follows.
    frames(10);
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(DelayedCallTest, ACallToADestroyedBehaviourNeverRuns) {
    invoked.invoke("Ping", 0.1f);
    frames(2);
    engine.destroy(invoked.object());
    frames(10);
    // Asked of the journal, since invoked refers to a freed object by now.
    EXPECT_EQ(hooks.count("Clock.Ping"), 0);
}

TEST_F(DelayedCallTest, AFailingCallIsLoggedOnceAndTheOthersStillRun) {
    invoked.invoke("Explode", 0.0f);
    invoked.invoke("Ping", 0.0f);
    // Fails a second time on frame 6, yet the single warning expected below covers both failures.
    invoked.invoke("Explode", 0.1f);
    frames(10);
    EXPECT_THAT(invoked.pings, ElementsAre(1u));
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warningsContaining("Clock/CoreInvoked.Explode: the operation blew up"), 1);
}

TEST_F(DelayedCallTest, CallOperationRunsANamedOperationAtOnce) {
    frames(1);
    EXPECT_TRUE(engine.callOperation(invoked, "Pong"));
    EXPECT_THAT(invoked.pongs, ElementsAre(1u));
    EXPECT_FALSE(engine.callOperation(invoked, "NoSuchOperation"));
}

} // namespace
} // namespace core_test
