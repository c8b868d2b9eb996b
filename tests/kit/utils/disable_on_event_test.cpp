/*
 * Runs four checks on three components that switch their scene object off when one event of the
 * game-flow hub fires. A table row supplies the component, its event, the count of subscriptions
 * and an event it must ignore, so the test bodies name no event. The tests build the flow scene
 * first, then add the component and run frames, because it subscribes once when enabled and again
 * on its first frame. Subscription counts are compared with the number found before the component
 * was added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "kit/utils/disable_on_fail.h"
#include "kit/utils/disable_on_level_complete.h"
#include "kit/utils/disable_on_level_start.h"

namespace {

using kit_test::KitTest;
using Reusable::Actions::GameFlowActions;
using Reusable::Enumeration::LevelType;
using namespace Reusable::Utils;

struct EventCase {
    std::string name;
    std::function<platform::core::Component&(platform::core::SceneObject&)> add;
    // Counts the listeners of the row's own event only, so a subscription to another event would
    // not show here.
    std::function<std::size_t(GameFlowActions&)> subscriptions;
    std::function<void(GameFlowActions&)> fire;
    std::function<void(GameFlowActions&)> other; // an event this behaviour ignores
};

// gtest finds this by argument-dependent lookup and prints the row's name in failure output, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

std::vector<EventCase> cases() {
    return {
        {"DisableOnLevelStart", [](platform::core::SceneObject& o) -> platform::core::Component& { return o.add<DisableOnLevelStart>(); },
         [](GameFlowActions& h) { return h.onLevelStarted.size(); }, [](GameFlowActions& h) { h.LevelStarted(); },
         [](GameFlowActions& h) { h.LevelCompleted(LevelType::LevelType_1); }},
        {"DisableOnLevelComplete",
         [](platform::core::SceneObject& o) -> platform::core::Component& { return o.add<DisableOnLevelComplete>(); },
         [](GameFlowActions& h) { return h.onLevelCompleted.size(); },
         [](GameFlowActions& h) { h.LevelCompleted(LevelType::LevelType_2); }, [](GameFlowActions& h) { h.LevelFailed(); }},
        {"DisableOnFail", [](platform::core::SceneObject& o) -> platform::core::Component& { return o.add<DisableOnFail>(); },
         [](GameFlowActions& h) { return h.onLevelFailed.size(); }, [](GameFlowActions& h) { h.LevelFailed(); },
         [](GameFlowActions& h) { h.LevelCompleted(LevelType::LevelType_1); }},
    };
}

class DisableOnEventTest : public KitTest, public ::testing::WithParamInterface<EventCase> {
protected:
    // A level-flow scene (completion and failure write the level manager's flags), with the
    // set-up warnings of its placeholder creator cleared.
    GameFlowActions& hub() {
        kit_test::FlowSetup setup;
        setup.analytics = false;
        setup.allLevels = kit_test::levelAssets(engine(), "All", 1, 100);
        GameFlowActions& h = *kit_test::buildFlow(engine(), setup).hub;
        // Cleared after the build, so a line found later comes from the test's own steps.
        engine().log().clear();
        return h;
    }
    // Listeners on the event before the component is added; the counts are relative to it, as the
    // flow scene may have its own.
    std::size_t baseline = 0;
};

TEST_P(DisableOnEventTest, SwitchesItsObjectOffOnItsEventOnly) {
    const EventCase& c = GetParam();
    GameFlowActions& h = hub();
    platform::core::SceneObject& o = engine().scene().createObject("Hider");
    c.add(o);
    // Enough frames for both subscriptions to exist before any event is sent.
    launch->frames(2);
    c.other(h);
    EXPECT_TRUE(o.activeSelf());
    c.fire(h);
    EXPECT_FALSE(o.activeSelf());
    // Turns a leftover log line into a failure that shows its text.
    for (const auto& line : engine().log().lines()) ADD_FAILURE() << line.text;
}

TEST_P(DisableOnEventTest, ListensTwiceAndLeavesOnceWhenSwitchedOff) {
    const EventCase& c = GetParam();
    GameFlowActions& h = hub();
    baseline = c.subscriptions(h);
    platform::core::SceneObject& o = engine().scene().createObject("Hider");
    c.add(o);
    EXPECT_EQ(c.subscriptions(h), baseline + 1); // when enabled
    launch->frames(1);
    EXPECT_EQ(c.subscriptions(h), baseline + 2); // and on the first frame
    c.fire(h);                                   // the second call finds the object off already
    EXPECT_FALSE(o.activeSelf());
    // Switching off took away one of the two subscriptions, so one stays while the object is off.
    EXPECT_EQ(c.subscriptions(h), baseline + 1);
    o.setActive(true);
    // Enabling subscribes once more, but the first-frame step does not run a second time.
    EXPECT_EQ(c.subscriptions(h), baseline + 2);
    c.fire(h);
    EXPECT_FALSE(o.activeSelf());
}

TEST_P(DisableOnEventTest, AnObjectInactiveAtLoadDoesNotListenUntilEnabled) {
    const EventCase& c = GetParam();
    GameFlowActions& h = hub();
    baseline = c.subscriptions(h);
    platform::core::SceneObject& o = engine().scene().createObject("Hider");
    // Must precede the add: on an active object the component would subscribe at once.
    o.setActive(false);
    c.add(o);
    launch->frames(2);
    EXPECT_EQ(c.subscriptions(h), baseline);
    c.fire(h);
    EXPECT_FALSE(o.activeSelf());
    o.setActive(true);
    launch->frames(1);
    // Enabling gives the first subscription and the delayed first frame the second, as for an
    // object active from the start.
    EXPECT_EQ(c.subscriptions(h), baseline + 2);
}

TEST_P(DisableOnEventTest, LeavingTheSceneReportsNothing) {
    const EventCase& c = GetParam();
    hub();
    c.add(engine().scene().createObject("Hider"));
    launch->frames(1);
    engine().loadEmptyScene("Next");
    EXPECT_TRUE(engine().log().lines().empty());
}

INSTANTIATE_TEST_SUITE_P(ThreeEvents, DisableOnEventTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
