/*
 * Wins are sent through the level hub, and the tests compare three views of the progress: the
 * SaveSystem's fields, the settings file on disk and what the next scene reads back. The overall
 * level rises with each win, while a game type's counter moves once for repeated wins in one
 * scene. The SaveSystem reads its values when it is created, so stored values have to be set
 * before level() builds the flow. A second call to level() plays the next scene of the same
 * launch, and relaunch() starts a new one.
 */
#include "kit/save/save_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/storage/stored_settings.h"
#include "kit/constants/player_pref_constants.h"

namespace {

using kit_test::KitTest;
using Reusable::Enumeration::LevelType;

class SaveSystemTest : public KitTest {
protected:
    // Level assets are numbered from 100 in the main list and from 200 in the repeat list, so
    // levelIndex tells which asset was loaded: counter 1 gives 100 and counter 2 gives 101.
    kit_test::Flow level() {
        kit_test::FlowSetup setup;
        setup.analytics = false;
        setup.allLevels = kit_test::levelAssets(engine(), "All", 5, 100);
        setup.repeatLevels = kit_test::levelAssets(engine(), "Repeat", 2, 200);
        return kit_test::buildFlow(engine(), setup);
    }
    // What a fresh reader of the settings file sees: what was written to disk.
    int onDisk(const std::string& key) {
        platform::core::Log quiet;
        quiet.setEcho(false);
        platform::storage::StoredSettings fresh(dir.path() / "settings.json", quiet);
        fresh.load();
        // The result is -100 when the key is absent, a number no test stores, so a deleted key can
        // be told from a stored 0 or 1.
        return fresh.getInt(key, -100);
    }
};

TEST_F(SaveSystemTest, FirstLaunchStartsEverythingAtOne) {
    kit_test::Flow f = level();
    EXPECT_EQ(f.save->currentLevel, 1);
    // One entry for each game type, in the order of the keys GAME_TYPE_0 to GAME_TYPE_2;
    // LevelType_1 is entry 0.
    EXPECT_EQ(f.save->currentLevelsForEachGameType, (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(f.save->levelCountIncreased);
    ASSERT_TRUE(f.manager->currentLevelType1Content);
    EXPECT_EQ(f.manager->currentLevelType1Content->levelIndex, 100);
}

TEST_F(SaveSystemTest, OneWinIsStoredAtOnceAndTheNextScenePlaysOn) {
    kit_test::Flow f = level();
    f.hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(f.save->currentLevel, 2);
    EXPECT_EQ(f.save->currentLevelsForEachGameType[0], 1); // as read at creation
    EXPECT_TRUE(f.save->levelCountIncreased);
    EXPECT_EQ(onDisk(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)), 2);
    // The counter on disk is already 2 while the field still holds 1; the two agree again only
    // when the next scene's SaveSystem reads the file.
    EXPECT_EQ(onDisk("GAME_TYPE_0"), 2);

    kit_test::Flow next = level();
    EXPECT_EQ(next.save->currentLevel, 2);
    EXPECT_EQ(next.save->currentLevelsForEachGameType, (std::vector<int>{2, 1, 1}));
    EXPECT_FALSE(next.save->levelCountIncreased);
    EXPECT_EQ(next.manager->currentLevelType1Content->levelIndex, 101);
}

// The two numbers may drift apart: the overall level goes 1, 2, 3, while the counter goes from 1
// to 2 and stays there, so neither can be worked out from the other.
TEST_F(SaveSystemTest, TwoWinsInOneSceneAdvanceTheOverallLevelTwiceAndTheCounterOnce) {
    kit_test::Flow f = level();
    f.hub->LevelCompleted(LevelType::LevelType_1);
    f.hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(f.save->currentLevel, 3);
    EXPECT_EQ(onDisk(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)), 3);
    EXPECT_EQ(onDisk("GAME_TYPE_0"), 2);

    kit_test::Flow next = level();
    EXPECT_EQ(next.save->currentLevel, 3);
    EXPECT_EQ(next.save->currentLevelsForEachGameType[0], 2);
}

TEST_F(SaveSystemTest, AWinOfTheSecondGameTypeTouchesOnlyItsCounterAndTheOverallLevel) {
    kit_test::Flow f = level();
    f.hub->LevelCompleted(LevelType::LevelType_2);
    EXPECT_EQ(onDisk("GAME_TYPE_1"), 2);
    EXPECT_EQ(onDisk(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)), 2);
    // The other counters are not written even with their default of 1; their keys stay absent
    // until a win of their own type.
    EXPECT_FALSE(launch->stored().hasKey("GAME_TYPE_0"));
    EXPECT_FALSE(launch->stored().hasKey("GAME_TYPE_2"));
}

// Nothing is clamped on reading: a stored 0 stays 0, and the absent GAME_TYPE_1 falls back to 1.
TEST_F(SaveSystemTest, StoredValuesAreUsedAsTheyAreRead) {
    launch->stored().setInt(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key), 7);
    launch->stored().setInt("GAME_TYPE_0", 0);
    launch->stored().setInt("GAME_TYPE_2", 12);
    kit_test::Flow f = level();
    EXPECT_EQ(f.save->currentLevel, 7);
    EXPECT_EQ(f.save->currentLevelsForEachGameType, (std::vector<int>{0, 1, 12}));
}

TEST_F(SaveSystemTest, ADisabledSaveSystemDoesNotListen) {
    kit_test::Flow f = level();
    f.save->setEnabled(false);
    f.hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(f.save->currentLevel, 1);
    f.save->setEnabled(true);
    f.hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(f.save->currentLevel, 2);
    // Enabling again must leave a single listener; with two, one win would raise the level twice.
    EXPECT_EQ(f.hub->onLevelCompleted.size(), 1u);
}

TEST_F(SaveSystemTest, ACompletionOfAnUnknownGameTypeChangesNothing) {
    kit_test::Flow f = level();
    // Called directly with a value outside the three game types. It must be turned down before
    // anything is counted, so even the overall level has no key afterwards.
    f.save->LevelCompleted(static_cast<LevelType>(5));
    EXPECT_EQ(f.save->currentLevel, 1);
    EXPECT_FALSE(f.save->levelCountIncreased);
    EXPECT_FALSE(launch->stored().hasKey(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)));
    EXPECT_TRUE(engine().log().contains("SaveSystem: a level of game type 5"));
}

// While a scene is torn down the hub may be destroyed before the SaveSystem stops listening to it.
// An error raised there would show only in the log, so the lines are searched for its wording.
TEST_F(SaveSystemTest, LeavingTheSceneSkipsTheHubThatIsAlreadyGone) {
    level();
    engine().loadEmptyScene("Next");
    for (const auto& line : engine().log().lines()) EXPECT_EQ(line.text.find("caught in"), std::string::npos) << line.text;
}

TEST_F(SaveSystemTest, ResetAtQuitDeletesTheProgressSavesItAndSaysSoOnce) {
    kit_test::Flow f = level();
    f.hub->LevelCompleted(LevelType::LevelType_1);
    // Wins of the first and third type put two counters and the overall level on disk, so the
    // reset has three keys to remove.
    f.hub->LevelCompleted(LevelType::LevelType_3);
    f.save->resetSaveFile = true;
    engine().quit();
    EXPECT_EQ(launch->logCount("Reset save file successful!"), 1);
    EXPECT_EQ(onDisk(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)), -100);
    EXPECT_EQ(onDisk("GAME_TYPE_0"), -100);
    EXPECT_EQ(onDisk("GAME_TYPE_2"), -100);

    // The keys are deleted, not set to 1, so the new launch starts at one through the same
    // defaults as a first launch.
    relaunch();
    kit_test::Flow next = level();
    EXPECT_EQ(next.save->currentLevel, 1);
    EXPECT_EQ(next.save->currentLevelsForEachGameType, (std::vector<int>{1, 1, 1}));
}

TEST_F(SaveSystemTest, WithoutResetTheProgressSurvivesTheNextLaunch) {
    kit_test::Flow f = level();
    f.hub->LevelCompleted(LevelType::LevelType_1);
    relaunch();
    EXPECT_EQ(launch->logCount("Reset save file successful!"), 0);
    kit_test::Flow next = level();
    EXPECT_EQ(next.save->currentLevel, 2);
}

TEST_F(SaveSystemTest, TheResetMessageIsLoggedOnlyWhenTheSaveSucceeded) {
    kit_test::Flow f = level();
    f.hub->LevelCompleted(LevelType::LevelType_1);
    f.save->resetSaveFile = true;
    // Set after the win, so the win's own save goes through and only the save at quit fails. The
    // failure comes before the new file replaces the old one, which is why level 2 is still there.
    launch->stored().setFaultInjection(platform::storage::StoredSettings::Fault::CrashBeforeRename);
    engine().quit();
    EXPECT_EQ(launch->logCount("Reset save file successful!"), 0);
    EXPECT_EQ(onDisk(std::string(Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.key)), 2); // the file still holds the progress
}

} // namespace
