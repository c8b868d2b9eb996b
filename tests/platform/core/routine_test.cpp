// Timed routines: when waits resume at a fixed 1/60 s, reused waits, next-frame waits, and how
// routines end (return, stop, owner destroyed or deactivated, an exception).
#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {

// Records the frame of every resume; starts routines when a test asks it to in onUpdate.
class Timed : public Behaviour {
    SCENTSTACK_TYPE(Timed)

public:
    Wait halfSecond{0.5f};
    // Frame numbers in the order mark() ran; routines that share this component mix their entries
    // here, so a frame can appear more than once.
    std::vector<uint64_t> resumed;
    // Where resumes are recorded; a test points it elsewhere to read it after the owner is freed.
    std::vector<uint64_t>* sink = &resumed;
    // Set by tests that must act from inside a chosen frame. Calling an empty std::function
    // throws, so onUpdate tests it first.
    std::function<void(Timed&)> update;

    // The Wait is a local of the coroutine, so it lives in the coroutine's own state across the
    // suspension and is not shared with another routine.
    Routine waitOnce(float seconds) {
        Wait wait(seconds);
        co_await wait;
        mark();
    }
    // Each pass awaits the same member Wait, so its time has to restart at every co_await; with
    // times = 3 the marks fall on frames 30, 60 and 90.
    Routine waitHalfSecondRepeatedly(int times) {
        for (int i = 0; i < times; ++i) {
            co_await halfSecond;
            mark();
        }
    }
    // Has no way to return, so it stays in the running count until something outside ends it.
    Routine everyFrame() {
        for (;;) {
            co_await NextFrame{};
            mark();
        }
    }
    // Marks before it throws, so the one recorded frame shows that the exception came from a
    // resume and not from the start.
    Routine failAfterAFrame() {
        co_await NextFrame{};
        mark();
        throw std::runtime_error("the routine broke");
    }
    // Starts `count` more every-frame routines from inside a resume.
    Routine startMoreNextFrame(int count) {
        co_await NextFrame{};
        // These starts happen while the engine is resuming routines, so the set of running
        // routines grows in the middle of that pass.
        for (int i = 0; i < count; ++i) startRoutine(everyFrame());
    }

    void onUpdate() override {
        if (update) update(*this);
    }
    void mark() { sink->push_back(time().frameCount()); }
};

} // namespace core_test

// The registered name is what the log shows: the exception test looks for "Clock/CoreTimed".
SCENTSTACK_REGISTER(core_test::Timed, platform::core::Behaviour, "CoreTimed")

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TimeTest, FrameTimeIsCappedAndNeverNegative) {
    const std::pair<float, float> cases[] = {{kStep, kStep}, {0.25f, 0.25f}, {1.0f, Time::kMaxFrameTime}, {-0.5f, 0.0f}};
    Time time;
    double now = 0;
    // Sums the expected times rather than the inputs, so now() must advance by the capped time:
    // the 1.0 s frame adds kMaxFrameTime and the -0.5 s frame adds nothing.
    for (const auto& [seconds, expected] : cases) {
        time.beginFrame(seconds);
        now += expected;
        EXPECT_FLOAT_EQ(time.frameTime(), expected) << seconds;
    }
    EXPECT_NEAR(time.now(), now, 1e-6);
    // The frame of negative length adds no time but is still counted.
    EXPECT_EQ(time.frameCount(), 4u);
}

class RoutineTest : public CoreTest {
protected:
    // Dangles once a test destroys the component or its object; after that only data held outside
    // it may be read.
    Timed& timed = scene().createObject("Clock").add<Timed>();
};

struct WaitCase {
    float seconds;
    int startFrame; // 0: before the first frame; otherwise from onUpdate of that frame
    // Start frame plus the wait in 1/60 s steps: 0.5 s is 30 frames, so a start in frame 10
    // resumes in frame 40. A wait of zero still costs one frame.
    uint64_t expectedFrame;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.seconds << " s from frame " << c.startFrame; }

// Takes WithParamInterface because RoutineTest already derives from ::testing::Test; TestWithParam
// would bring in a second copy of that base.
class WaitTimingTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTimingTest, ResumesOnExactlyTheFrameItsTimeHasCome) {
    const WaitCase c = GetParam();
    if (c.startFrame == 0) timed.startRoutine(timed.waitOnce(c.seconds));
    // The first frame's count is 1, so this hook does not fire for startFrame 0 and the routine is
    // not started twice.
    timed.update = [c](Timed& t) {
        if (static_cast<int>(t.time().frameCount()) == c.startFrame) t.startRoutine(t.waitOnce(c.seconds));
    };
    // The five spare frames give a late or second resume the chance to show up.
    frames(static_cast<int>(c.expectedFrame) + 5);
    EXPECT_THAT(timed.resumed, ElementsAre(c.expectedFrame)) << c.seconds << " s from frame " << c.startFrame;
}

// Neither 0.1f nor 1/60 is exact in binary, yet 0.1 s has to come due on frame 6: rounding must
// not push it to frame 7.
INSTANTIATE_TEST_SUITE_P(Core, WaitTimingTest,
                         ::testing::Values(WaitCase{0.5f, 0, 30}, WaitCase{0.25f, 0, 15}, WaitCase{1.0f, 0, 60},
                                           WaitCase{0.1f, 0, 6}, WaitCase{0.0f, 0, 1}, WaitCase{0.5f, 1, 31},
                                           WaitCase{0.5f, 10, 40}, WaitCase{0.0f, 3, 4}));

TEST_F(RoutineTest, AReusedWaitMeasuresFromEachAwait) {
    timed.startRoutine(timed.waitHalfSecondRepeatedly(3));
    frames(100);
    // A Wait that kept its first deadline would already be over at the second await, and the
    // second entry would come well before 60.
    EXPECT_THAT(timed.resumed, ElementsAre(30u, 60u, 90u));
    EXPECT_EQ(engine.routines().running(), 0u) << "a routine that returned is gone";
}

TEST_F(RoutineTest, NextFrameResumesOnceEachFollowingFrame) {
    // The start falls inside frame 3, so a 3 in the result would mean the routine was resumed in
    // the frame that started it.
    timed.update = [](Timed& t) {
        if (t.time().frameCount() == 3) t.startRoutine(t.everyFrame());
    };
    frames(6);
    EXPECT_THAT(timed.resumed, ElementsAre(4u, 5u, 6u));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    RoutineId doomed = timed.startRoutine(timed.everyFrame());
    Timed& other = scene().createObject("Other").add<Timed>();
    other.startRoutine(other.everyFrame());
    frames(2);
    timed.stopRoutine(doomed);
    frames(2);
    EXPECT_THAT(timed.resumed, ElementsAre(1u, 2u));
    EXPECT_THAT(other.resumed, ElementsAre(1u, 2u, 3u, 4u));
}

// The ways a routine's owner goes away; none may resume the routine afterwards.
struct EndCase {
    const char* name;
    // May free the Timed it is given, so the caller must not touch that reference afterwards.
    std::function<void(Engine&, Timed&)> end;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineOwnerEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineOwnerEndTest, EndsTheRoutineForGood) {
    std::vector<uint64_t> resumed;
    timed.sink = &resumed;
    timed.startRoutine(timed.everyFrame());
    // Due at frame 30, within the 42 frames run in all, so a timed wait that outlived its owner
    // would add a third entry.
    timed.startRoutine(timed.waitHalfSecondRepeatedly(1));
    frames(2);
    GetParam().end(engine, timed);
    frames(40);
    EXPECT_THAT(resumed, ElementsAre(1u, 2u));
    EXPECT_EQ(engine.routines().running(), 0u);
}

// The case names become test name suffixes, so keep them unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Core, RoutineOwnerEndTest,
    ::testing::Values(EndCase{"BehaviourDestroyed", [](Engine& e, Timed& t) { e.destroy(t); }},
                      EndCase{"ObjectDestroyed", [](Engine& e, Timed& t) { e.destroy(t.object()); }},
                      EndCase{"ObjectDeactivated", [](Engine&, Timed& t) { t.object().setActive(false); }},
                      EndCase{"DeactivatedThenReactivated",
                              [](Engine&, Timed& t) {
                                  t.object().setActive(false);
                                  // Turning the object on again must not revive what the
                                  // deactivation ended.
                                  t.object().setActive(true);
                              }},
                      EndCase{"ParentDeactivated",
                              [](Engine& e, Timed& t) {
                                  // The object's own active flag is left alone: it becomes
                                  // inactive only through its new parent, which must end its
                                  // routines as well.
                                  SceneObject& holder = e.scene().createObject("Holder");
                                  t.transform().setParent(&holder.transform());
                                  holder.setActive(false);
                              }},
                      EndCase{"StopAll", [](Engine&, Timed& t) { t.stopAllRoutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, AnExceptionEndsTheRoutineIsLoggedOnceAndOthersGoOn) {
    timed.startRoutine(timed.failAfterAFrame());
    Timed& other = scene().createObject("Other").add<Timed>();
    other.startRoutine(other.everyFrame());
    // The throw comes in frame 1; frames 2 and 3 would reveal another resume or a repeated
    // warning.
    frames(3);
    EXPECT_THAT(timed.resumed, ElementsAre(1u)) << "the failed routine resumed again";
    EXPECT_THAT(other.resumed, ElementsAre(1u, 2u, 3u));
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warningsContaining("the routine broke"), 1);
    EXPECT_EQ(warningsContaining("Clock/CoreTimed"), 1) << "the warning names the owner";
    EXPECT_EQ(engine.routines().running(), 1u);
}

TEST_F(RoutineTest, RoutinesStartedWhileResumingBeginOnTheNextFrame) {
    timed.startRoutine(timed.startMoreNextFrame(20));
    frames(3);
    // Started in frame 1's resume pass: their first part ran at once; their first resume is frame 2.
    ASSERT_EQ(timed.resumed.size(), 40u);
    EXPECT_EQ(std::count(timed.resumed.begin(), timed.resumed.end(), 2u), 20);
    EXPECT_EQ(std::count(timed.resumed.begin(), timed.resumed.end(), 3u), 20);
    // The routine that started them has returned, so the count is 20 and not 21.
    EXPECT_EQ(engine.routines().running(), 20u);
}

} // namespace
} // namespace core_test
