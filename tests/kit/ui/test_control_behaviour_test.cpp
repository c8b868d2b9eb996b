/*
 * Checks the test controls that end a level by hand, by key or by switch. A press of N goes
 * through the level managers to the game-flow hub, where the save system advances the stored
 * level, while the two switches, changed through the engine's field editing, raise events on
 * TestActions instead. An EventRecorder listens to one of these two sources and keeps what it
 * hears in order. It subscribes during its creation, so the hub or TestActions must already be in
 * the scene when a test adds it.
 */
#include "kit/ui/test_control_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "kit/managers/level2_manager.h"
#include "kit/managers/level3_manager.h"
#include "kit/ui/test_actions.h"
#include "platform/core/type_builder.h"
#include "kit/constants/player_pref_constants.h"

namespace test_control_test {

using Reusable::Enumeration::LevelType;

// Records the events of the game-flow hub and of TestActions.
class EventRecorder : public platform::core::Behaviour {
    SCENTSTACK_TYPE(EventRecorder)

public:
    // Both handlers append to this one list, so it also shows the order in which completions and
    // failures arrived.
    std::vector<std::string> heard;
    // Read once, in onCreate; changing it on an attached recorder has no effect.
    bool toTestActions = false;
    void onCreate() override {
        if (toTestActions) {
            auto actions = Reusable::UI::TestActions::Instance();
            actions->onLevelCompleted.add(*this, &EventRecorder::Completed);
            actions->onLevelFailed.add(*this, &EventRecorder::Failed);
        } else {
            // From the hub only completions are recorded; a failure there would leave no trace in
            // the list.
            Reusable::Actions::GameFlowActions::Instance()->onLevelCompleted.add(*this, &EventRecorder::Completed);
        }
    }
    void Completed(LevelType t) { heard.push_back(std::string("completed ") + platform::core::enumName(t)); }
    void Failed() { heard.push_back("failed"); }
};

} // namespace test_control_test

SCENTSTACK_REGISTER(test_control_test::EventRecorder, platform::core::Behaviour, "KitTestEventRecorder")

namespace {

using kit_test::KitTest;
using platform::input::KeyCode;
using Reusable::Enumeration::LevelType;
using Reusable::UI::TestActions;
using Reusable::UI::TestControlBehaviour;
using test_control_test::EventRecorder;

class TestControlTest : public KitTest {
protected:
    // Sets the source before attach(), since attaching runs onCreate and with it the subscription.
    // The recorder joins the current scene, so load or build that scene first.
    EventRecorder& recorder(bool toTestActions) {
        auto owned = std::make_unique<EventRecorder>();
        owned->toTestActions = toTestActions;
        return static_cast<EventRecorder&>(engine().scene().createObject("Recorder").attach(std::move(owned)));
    }
};

TEST_F(TestControlTest, KeyNCompletesTheLevelForTheOnlyManagerEachTimeItIsPressed) {
    kit_test::FlowSetup setup;
    setup.levelType = LevelType::LevelType_2;
    setup.allLevels = kit_test::levelAssets(engine(), "All", 3, 100);
    kit_test::Flow f = kit_test::buildFlow(engine(), setup);
    EventRecorder& r = recorder(false);
    engine().scene().createObject("Test").add<TestControlBehaviour>();

    // Frames without a key press must not complete anything.
    launch->frames(3);
    EXPECT_TRUE(r.heard.empty());
    launch->pressKey(KeyCode::N);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"completed LevelType_2"}));
    EXPECT_TRUE(f.manager->levelCompleted);
    // The stored level starts at 1, so the first completion makes it 2 and the second, further
    // down, 3.
    EXPECT_EQ(launch->stored().getInt(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key), 0), 2); // the save system advanced
    EXPECT_EQ(launch->stored().getInt("GAME_TYPE_1", 0), 2);
    launch->frames(2); // holding or releasing is no new press
    // Another key adds no event, and N has to be pressed anew before the next completion counts.
    launch->pressKey(KeyCode::M);
    EXPECT_EQ(r.heard.size(), 1u);
    launch->pressKey(KeyCode::N);
    EXPECT_EQ(r.heard.size(), 2u);
    EXPECT_EQ(launch->stored().getInt(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key), 0), 3);
}

TEST_F(TestControlTest, KeyNCompletesOncePerManagerInTheirOrder) {
    kit_test::buildFlow(engine(), kit_test::withoutAnalytics());
    platform::core::Scene& s = engine().scene();
    // Level3Manager before Level2Manager in the scene: the order of the calls is fixed anyway.
    s.createObject("M3").add<Reusable::Managers::Level3Manager>().levelType = LevelType::LevelType_3;
    s.createObject("M2").add<Reusable::Managers::Level2Manager>().levelType = LevelType::LevelType_2;
    EventRecorder& r = recorder(false);
    s.createObject("Test").add<TestControlBehaviour>();
    launch->frames(1);
    launch->pressKey(KeyCode::N);
    // The first entry comes from the manager that buildFlow made, the other two from the managers
    // added here. One press therefore raises one completion for each of the three.
    EXPECT_EQ(r.heard, (std::vector<std::string>{"completed LevelType_1", "completed LevelType_2", "completed LevelType_3"}));
}

TEST_F(TestControlTest, TheSwitchesFireTestActionsOnceAndResetThemselves) {
    platform::core::Scene& s = engine().loadEmptyScene();
    s.createObject("TestActions").add<TestActions>();
    EventRecorder& r = recorder(true);
    auto& control = s.createObject("Test").add<TestControlBehaviour>();

    // Editing the field through the engine is what makes the control react; it raises the event
    // and clears the switch before the call returns.
    engine().editField(control, "simulateWin", true);
    EXPECT_FALSE(control.simulateWin);
    engine().editField(control, "simulateFail", true);
    EXPECT_FALSE(control.simulateFail);
    // Plain assignments raise nothing by themselves. The single edit that follows handles both
    // switches, the win before the failure, which gives the last two of the four entries.
    control.simulateWin = true;
    control.simulateFail = true;
    engine().editField(control, "simulateWin", true);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"completed LevelType_1", "failed", "completed LevelType_1", "failed"}));
}

// TestActions exists but nobody listens: the event goes nowhere, the switch still clears and
// nothing is logged.
TEST_F(TestControlTest, WithoutSubscribersTheSwitchOnlyResets) {
    platform::core::Scene& s = engine().loadEmptyScene();
    s.createObject("TestActions").add<TestActions>();
    auto& control = s.createObject("Test").add<TestControlBehaviour>();
    engine().editField(control, "simulateWin", true);
    EXPECT_FALSE(control.simulateWin);
    EXPECT_TRUE(engine().log().lines().empty());
}

// The switches are cleared only when there is a TestActions to receive the event. Without one, an
// edit leaves the field as it was set, and the second edit does not clear the first switch either.
TEST_F(TestControlTest, WithoutTestActionsTheSwitchesStaySet) {
    auto& control = engine().loadEmptyScene().createObject("Test").add<TestControlBehaviour>();
    engine().editField(control, "simulateWin", true);
    engine().editField(control, "simulateFail", true);
    EXPECT_TRUE(control.simulateWin);
    EXPECT_TRUE(control.simulateFail);
}

} // namespace
