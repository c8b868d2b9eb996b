/*
 * Checks how `LevelManager` turns a saved counter into level content, what it announces and
 * listens to, and which fallback it takes when data is missing. Most tests store a counter,
 * describe a scene in a `FlowSetup` and let `buildFlow` create it. The manager chooses during its
 * creation, so the counter and the lists must be ready before that call. The outcome is then read
 * from the manager's content, from the log, or from events heard by a counter component or the
 * analytics bridge.
 */
#include "kit/managers/level_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kit/kit_fixture.h"
#include "platform/core/type_builder.h"

namespace level_manager_test {

// Counts the level-created events it hears; joins at creation, as the canvases do.
class CreatedCounter : public platform::core::Behaviour {
    SCENTSTACK_TYPE(CreatedCounter)

public:
    int heard = 0;
    void onCreate() override {
        // Needs a hub that already exists, as its instance is used directly. Events raised before
        // this line runs are not delivered afterwards, which is what the before and after pair
        // relies on.
        Reusable::Actions::GameFlowActions::Instance()->onLevelCreated.add(*this, &CreatedCounter::Created);
    }
    void Created() { ++heard; }
};

} // namespace level_manager_test

// Gives the component a registered type, under a name with a test prefix that keeps it apart from
// the kit's own names.
SCENTSTACK_REGISTER(level_manager_test::CreatedCounter, platform::core::Behaviour, "KitTestCreatedCounter")

namespace {

using kit_test::KitTest;
using level_manager_test::CreatedCounter;
using Reusable::Enumeration::LevelType;

// allLevels[i] has levelIndex 100 + i, repeatLevels[k] has 200 + k.
struct Selection {
    int allCount;
    int repeatCount;
    int counter;
    int expectedLevelIndex;
};

void PrintTo(const Selection& c, std::ostream* os) {
    *os << "allLevels " << c.allCount << ", repeatLevels " << c.repeatCount << ", counter " << c.counter;
}

class LevelManagerSelection : public KitTest, public ::testing::WithParamInterface<Selection> {};

// The counter is 1-based, so the index is counter - 1. With 10 and 4 entries, counter 10 is index
// 9 and still in allLevels. Counter 11 is index 10, and 10 % 4 = 2 gives 202; counting from the
// end of allLevels would give 200 instead. With an empty allLevels, counter 5 is index 4, and 4 %
// 3 = 1 gives 201.
TEST_P(LevelManagerSelection, PicksTheEntryForTheSavedCounter) {
    const Selection c = GetParam();
    launch->stored().setInt("GAME_TYPE_0", c.counter);
    kit_test::FlowSetup setup;
    setup.analytics = false;
    setup.allLevels = kit_test::levelAssets(engine(), "All", c.allCount, 100);
    setup.repeatLevels = kit_test::levelAssets(engine(), "Repeat", c.repeatCount, 200);
    kit_test::Flow f = kit_test::buildFlow(engine(), setup);
    ASSERT_TRUE(f.manager->currentLevelType1Content);
    EXPECT_EQ(f.manager->currentLevelType1Content->levelIndex, c.expectedLevelIndex);
    EXPECT_FALSE(engine().log().contains("LevelManager:")) << "no warning on the normal paths";
}

// The remainder is taken of the 0-based index itself, not of its distance past allLevels.
INSTANTIATE_TEST_SUITE_P(RemainderRule, LevelManagerSelection,
                         ::testing::Values(Selection{10, 4, 1, 100}, Selection{10, 4, 2, 101},
                                           Selection{10, 4, 10, 109}, // counter equal to allLevels' length
                                           Selection{10, 4, 11, 202}, Selection{10, 4, 12, 203},
                                           Selection{10, 4, 13, 200}, Selection{10, 4, 14, 201},
                                           Selection{10, 4, 15, 202}, Selection{0, 3, 1, 200},
                                           Selection{0, 3, 5, 201}, Selection{3, 1, 40, 200}));

class LevelManagerTest : public KitTest {
protected:
    // Leaves out the analytics bridge and numbers the entries as in the table above, so a result
    // shows its list and position.
    kit_test::FlowSetup setup(int all, int repeat) {
        kit_test::FlowSetup s;
        s.analytics = false;
        s.allLevels = kit_test::levelAssets(engine(), "All", all, 100);
        s.repeatLevels = kit_test::levelAssets(engine(), "Repeat", repeat, 200);
        return s;
    }
    // -1 stands for no content; no asset in these tests has that index, so the two cannot be
    // confused.
    int chosen(const kit_test::Flow& f) {
        return f.manager->currentLevelType1Content ? f.manager->currentLevelType1Content->levelIndex : -1;
    }
};

TEST_F(LevelManagerTest, TestModePlaysTheTestEntryWhateverTheCounters) {
    // By this counter the choice would be allLevels[2] with 102, so 77 proves that the counter was
    // passed over.
    launch->stored().setInt("GAME_TYPE_0", 3);
    kit_test::FlowSetup s = setup(5, 2);
    s.testMode = true;
    s.levelType1ToTest = kit_test::levelAsset(engine(), "Test", 77);
    EXPECT_EQ(chosen(kit_test::buildFlow(engine(), s)), 77);
}

TEST_F(LevelManagerTest, ItServesTheCounterOfItsOwnGameType) {
    // The two counters lead to different entries: 1 would give 100, while the 3 stored for
    // LevelType_3 gives 102.
    launch->stored().setInt("GAME_TYPE_0", 1);
    launch->stored().setInt("GAME_TYPE_2", 3);
    kit_test::FlowSetup s = setup(5, 2);
    s.levelType = LevelType::LevelType_3;
    EXPECT_EQ(chosen(kit_test::buildFlow(engine(), s)), 102);
}

TEST_F(LevelManagerTest, CreationRunsTheHookRaisesCreatedOnceAndListensForTheStart) {
    CreatedCounter* before = nullptr;
    // The callback runs while the flow is being built, after the hub and before the manager. That
    // lets this component subscribe in time.
    kit_test::Flow f = kit_test::buildFlow(engine(), setup(2, 1), [&](platform::core::Scene& s) {
        before = &s.createObject("Before").add<CreatedCounter>();
    });
    // Created after the manager: subscribes too late for this scene's created event.
    auto& after = engine().scene().createObject("After").add<CreatedCounter>();
    EXPECT_EQ(before->heard, 1);
    EXPECT_EQ(after.heard, 0);
    EXPECT_EQ(launch->logCount("LevelCreator: the level-creation logic"), 1);
    // Creating and announcing a level is not the same as starting it; the flag changes when the
    // hub reports the start.
    EXPECT_FALSE(f.manager->levelStarted);
    f.hub->LevelStarted();
    EXPECT_TRUE(f.manager->levelStarted);
}

TEST_F(LevelManagerTest, ACounterBelowOneReadsAsOne) {
    for (int stored : {0, -3}) {
        launch->stored().setInt("GAME_TYPE_0", stored);
        // Without this the second round could find the warning left by the first.
        engine().log().clear();
        kit_test::Flow f = kit_test::buildFlow(engine(), setup(4, 2));
        EXPECT_EQ(chosen(f), 100) << stored;
        EXPECT_TRUE(engine().log().contains("LevelManager: the saved counter of LevelType_1 is " + std::to_string(stored)))
            << stored;
    }
}

// Counter 6 is index 5, past the 4 entries, and an empty repeat list allows no remainder. The
// manager goes back to allLevels[0] and says so.
TEST_F(LevelManagerTest, PastAllLevelsWithAnEmptyRepeatListPlaysTheFirstEntry) {
    launch->stored().setInt("GAME_TYPE_0", 6);
    kit_test::Flow f = kit_test::buildFlow(engine(), setup(4, 0));
    EXPECT_EQ(chosen(f), 100);
    EXPECT_TRUE(engine().log().contains("LevelManager: counter 6 of LevelType_1 is past allLevels (4 entries)"));
}

// Even with nothing to play, creation runs to its end: the manager leaves the content empty and
// still subscribes to the start event.
TEST_F(LevelManagerTest, WithNoEntryAtAllTheContentStaysEmpty) {
    kit_test::Flow f = kit_test::buildFlow(engine(), setup(0, 0));
    EXPECT_FALSE(f.manager->currentLevelType1Content);
    EXPECT_TRUE(engine().log().contains("neither allLevels nor repeatLevels holds an entry"));
    // The rest of the creation work still happens.
    f.hub->LevelStarted();
    EXPECT_TRUE(f.manager->levelStarted);
}

TEST_F(LevelManagerTest, AnUnsetEntryGivesWayToTheFirstSetOne) {
    launch->stored().setInt("GAME_TYPE_0", 2);
    kit_test::FlowSetup s = setup(3, 1);
    // Counter 2 asks for index 1. Index 0 is emptied as well, so falling back to the first
    // position would not be enough to pass.
    s.allLevels[0] = {};
    s.allLevels[1] = {};
    EXPECT_EQ(chosen(kit_test::buildFlow(engine(), s)), 102);
    EXPECT_TRUE(engine().log().contains("LevelManager: allLevels[1] is not set; playing allLevels[2] instead"));
}

TEST_F(LevelManagerTest, TestModeWithoutATestEntryPlaysTheFirstEntry) {
    kit_test::FlowSetup s = setup(3, 1);
    s.testMode = true;
    EXPECT_EQ(chosen(kit_test::buildFlow(engine(), s)), 100);
    EXPECT_TRUE(engine().log().contains("LevelManager: test mode is on but levelType1ToTest is not set"));
}

TEST_F(LevelManagerTest, AnUnknownGameTypeReadsAsCounterOne) {
    // A counter for another game type is stored on purpose: reading it by mistake would give 102
    // and not 100.
    launch->stored().setInt("GAME_TYPE_0", 3);
    kit_test::FlowSetup s = setup(3, 1);
    s.levelType = static_cast<LevelType>(7);
    EXPECT_EQ(chosen(kit_test::buildFlow(engine(), s)), 100);
    EXPECT_TRUE(engine().log().contains("LevelManager: the save system holds no counter for game type 7"));
}

TEST_F(LevelManagerTest, AMissingCreatorIsReportedAndTheLevelIsStillAnnounced) {
    kit_test::FlowSetup s = setup(2, 1);
    // Built by hand to leave the creator unset. The bridge is created ahead of the manager, as it
    // must be subscribed when the level is announced.
    platform::core::Scene& scene = engine().loadEmptyScene();
    auto& hub = scene.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
    scene.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();
    auto& analytics = scene.createObject("Analytics").add<Reusable::Analytics::AnalyticsManager>();
    (void)analytics;
    auto owned = std::make_unique<Reusable::Managers::LevelManager>();
    // Just the two lists are taken from `s`; its other settings have no effect in this test.
    owned->allLevels = s.allLevels;
    owned->repeatLevels = s.repeatLevels;
    auto& manager = static_cast<Reusable::Managers::LevelManager&>(scene.createObject("LM").attach(std::move(owned)));
    EXPECT_TRUE(engine().log().contains("LevelManager: levelCreator is not set"));
    EXPECT_EQ(launch->analytics->events().size(), 1u); // the created event reached the analytics bridge
    // `chosen` reads nothing but the manager, so the two middle members can stay null.
    EXPECT_EQ(chosen({&hub, nullptr, nullptr, &manager}), 100);
}

} // namespace
