/*
 * Plays level flows against the analytics service and compares the events it records with the
 * expected names and level numbers. The saved progress is written first, then a scene is built
 * whose level manager comes last, because creating the manager already raises the created event
 * that the bridge reports as a level start. Winning, losing or starting is then raised on the hub,
 * and the recorded events are read back from the launch. The order in which the bridge and the
 * save system are created decides which of them handles a completion first.
 */
#include "kit/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "kit/constants/player_pref_constants.h"

namespace {

using kit_test::KitTest;
using Reusable::Analytics::AnalyticsManager;
using Reusable::Enumeration::LevelType;
using platform::services::AnalyticsEvent;

// Reduces each event to its name and level, such as "level_started 7", so one comparison covers
// order, count and level.
std::vector<std::string> summary(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.event + " " + std::to_string(e.level));
    return out;
}

class AnalyticsManagerTest : public KitTest {
protected:
    // Level 7 of the saved progress, with the bridge subscribed before or after the save system.
    kit_test::Flow levelSeven(bool analyticsFirst) {
        // Stored before the scene is built, since the level is already reported during the build.
        launch->stored().setInt(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key), 7);
        launch->stored().setInt("GAME_TYPE_0", 7);
        kit_test::FlowSetup setup;
        // These assets carry the indexes 100 to 109, so a reported 7 can only come from the
        // progress, not from an asset.
        setup.allLevels = kit_test::levelAssets(engine(), "All", 10, 100);
        if (!analyticsFirst) return kit_test::buildFlow(engine(), setup);

        // The same flow built by hand, because buildFlow always creates the save system ahead of
        // the bridge.
        platform::core::Scene& s = engine().loadEmptyScene("Level");
        kit_test::Flow f;
        f.hub = &s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
        f.analytics = &s.createObject("Analytics").add<AnalyticsManager>();
        f.save = &s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();
        // Attached last, with its levels already set: by then both the bridge and the save system
        // have joined the hub and hear the created event.
        auto manager = std::make_unique<Reusable::Managers::LevelManager>();
        manager->allLevels = setup.allLevels;
        f.manager = static_cast<Reusable::Managers::LevelManager*>(&s.createObject("LevelManager").attach(std::move(manager)));
        return f;
    }
};

// The parameter is levelSeven's analyticsFirst.
class AnalyticsOrder : public AnalyticsManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnalyticsOrder, WinningLevelSevenReportsSevenWhicheverHandlerRunsFirst) {
    kit_test::Flow f = levelSeven(GetParam());
    f.hub->LevelCompleted(LevelType::LevelType_1);
    // With the save system first, the progress may already have moved on to 8 when the bridge
    // reports, yet the event must name the level just won.
    EXPECT_EQ(summary(launch->analytics->events()),
              (std::vector<std::string>{"level_started 7", "level_completed 7"}));
    EXPECT_EQ(f.save->currentLevel, 8);
}

INSTANTIATE_TEST_SUITE_P(SaveSystemBeforeAndAfter, AnalyticsOrder, ::testing::Bool());

TEST_F(AnalyticsManagerTest, LosingLevelSevenReportsSevenAndLeavesTheProgress) {
    kit_test::Flow f = levelSeven(false);
    f.hub->LevelFailed();
    EXPECT_EQ(summary(launch->analytics->events()), (std::vector<std::string>{"level_started 7", "level_failed 7"}));
    // Checked in memory here and in the stored settings below, as a loss must change neither.
    EXPECT_EQ(f.save->currentLevel, 7);
    EXPECT_EQ(launch->stored().getInt(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key), 0), 7);
}

TEST_F(AnalyticsManagerTest, LevelStartedIsReportedAtSetUpNotAtTheFirstTouch) {
    kit_test::Flow f = levelSeven(false);
    launch->frames(3);
    f.hub->LevelStarted();
    // The single event dates from the scene's build; neither the frames nor LevelStarted adds
    // another.
    EXPECT_EQ(summary(launch->analytics->events()), (std::vector<std::string>{"level_started 7"}));
}

TEST_F(AnalyticsManagerTest, ABridgeCreatedAfterTheManagerMissesTheCreatedEvent) {
    kit_test::FlowSetup setup;
    setup.analytics = false;
    setup.allLevels = kit_test::levelAssets(engine(), "All", 2, 100);
    kit_test::Flow f = kit_test::buildFlow(engine(), setup);
    // The manager raised its created event inside buildFlow, so this bridge joins too late for it
    // but still hears the completion. The level is 1 because nothing was stored in the fresh
    // folder.
    engine().scene().createObject("Analytics").add<AnalyticsManager>();
    EXPECT_TRUE(launch->analytics->events().empty());
    f.hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(summary(launch->analytics->events()), (std::vector<std::string>{"level_completed 1"}));
}

TEST_F(AnalyticsManagerTest, ThePlaceholderWarningComesOncePerSceneOnTheFirstFrame) {
    levelSeven(false);
    EXPECT_EQ(launch->logCount("Uncomment methods to enable analytics!"), 0);
    launch->frames(5);
    EXPECT_EQ(launch->logCount("Uncomment methods to enable analytics!"), 1);
    // A second scene in the same launch. The log is kept, so the count goes from 1 to 2.
    levelSeven(false);
    launch->frames(2);
    EXPECT_EQ(launch->logCount("Uncomment methods to enable analytics!"), 2);
}

TEST_F(AnalyticsManagerTest, ProgressionEventsAndLevelStartedHaveNoEffect) {
    kit_test::Flow f = levelSeven(false);
    // Building the flow has already recorded a level start, so the test compares against this
    // count, not zero.
    const size_t before = launch->analytics->events().size();
    EXPECT_TRUE(engine().callOperation(*f.analytics, "ProgressionEvents", 1));
    f.hub->LevelStarted();
    EXPECT_EQ(launch->analytics->events().size(), before);
}

TEST_F(AnalyticsManagerTest, ItJoinsAllFourEventsAndNeverLeaves) {
    kit_test::Flow f = levelSeven(true); // created right after the hub: first in every list
    std::string owners;
    for (auto* list : {&f.hub->onLevelFailed, &f.hub->onLevelCreated, &f.hub->onLevelStarted})
        list->forEachOwner([&](const platform::core::Component* c) { owners += c->typeName() + ";"; });
    // Visited apart from the others because its handlers take a LevelType, so its list has a
    // different type and cannot share the loop above.
    f.hub->onLevelCompleted.forEachOwner([&](const platform::core::Component* c) { owners += c->typeName() + ";"; });
    EXPECT_EQ(owners, "AnalyticsManager;AnalyticsManager;AnalyticsManager;LevelManager;AnalyticsManager;SaveSystem;");
    // Disabling the component does not unsubscribe it.
    f.analytics->setEnabled(false);
    EXPECT_EQ(f.hub->onLevelFailed.size(), 1u);
}

} // namespace
