/*
 * Checks which level the second and third manager choose from a saved counter, and what they log
 * when their setup is incomplete. A test writes the counter first and then builds a scene, because
 * attaching the manager runs its creation work, which reads the counter and picks the content at
 * once. The choice is read back through `levelIndex`: 100 + i stands for allLevels[i] and 200 + k
 * for repeatLevels[k]. Unlike `LevelManager`, these two use the counter as the index without
 * subtracting 1.
 */
#include "kit/managers/level2_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "kit/kit_fixture.h"
#include "kit/managers/level3_manager.h"

namespace {

using kit_test::KitTest;
using Reusable::Enumeration::LevelType;
using Reusable::Managers::Level2Creator;
using Reusable::Managers::Level2Manager;
using Reusable::Managers::Level3Creator;
using Reusable::Managers::Level3Manager;

class OtherManagersTest : public KitTest {
protected:
    // A scene with the hub, the save system and one manager of type M (fields set before its hooks).
    template <class M, class Creator>
    M& scene(int all, int repeat, LevelType type, bool withCreator = true) {
        // The new scene replaces the previous one, so a manager reference from an earlier call in
        // the same test must not be used after this.
        platform::core::Scene& s = engine().loadEmptyScene();
        s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
        s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();
        platform::core::SceneObject& o = s.createObject("Manager");
        // Built detached and attached last: the creation hooks run on attaching and need the
        // lists, the type and the creator to be set by then.
        auto owned = std::make_unique<M>();
        if (withCreator) owned->levelCreator = platform::core::Ref<Creator>(&o.add<Creator>());
        owned->allLevels = kit_test::levelAssets(engine(), "All", all, 100);
        owned->repeatLevels = kit_test::levelAssets(engine(), "Repeat", repeat, 200);
        owned->levelType = type;
        // The scene owns the manager from here on. The cast is sound because the attached object
        // was made as an `M` above.
        return static_cast<M&>(o.attach(std::move(owned)));
    }
};

struct OffsetCase {
    int counter;
    int all;
    int repeat;
    int expected;
};

// GoogleTest finds this overload by argument type and prints the case in readable form when it
// fails.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << "counter " << c.counter << ", allLevels " << c.all << ", repeatLevels " << c.repeat;
}

class Level2ManagerOffset : public OtherManagersTest, public ::testing::WithParamInterface<OffsetCase> {};

// These managers index with the counter itself: a fresh save starts at allLevels[1].
TEST_P(Level2ManagerOffset, IndexesWithTheCounterUnshifted) {
    const OffsetCase c = GetParam();
    // The number in the key is one lower than the one in the enumerator: GAME_TYPE_1 belongs to
    // LevelType_2. It has to be stored before the scene is built.
    launch->stored().setInt("GAME_TYPE_1", c.counter);
    Level2Manager& m = scene<Level2Manager, Level2Creator>(c.all, c.repeat, LevelType::LevelType_2);
    ASSERT_TRUE(m.currentLevelType1Content);
    EXPECT_EQ(m.currentLevelType1Content->levelIndex, c.expected);
}

// With 5 and 3 entries, counter 4 gives allLevels[4]. Counter 5 is no longer below 5, so it moves
// to the repeat list at 5 % 3 = 2, and 6 % 3 = 0 gives 200. With an empty allLevels, counter 1
// goes straight to repeatLevels[1].
INSTANTIATE_TEST_SUITE_P(Counters, Level2ManagerOffset,
                         ::testing::Values(OffsetCase{1, 5, 3, 101}, OffsetCase{4, 5, 3, 104},
                                           OffsetCase{5, 5, 3, 202}, // counter equal to allLevels' length
                                           OffsetCase{6, 5, 3, 200}, OffsetCase{1, 0, 3, 201}));

TEST_F(OtherManagersTest, Level3ManagerHasTheSameOffset) {
    launch->stored().setInt("GAME_TYPE_2", 2);
    Level3Manager& m = scene<Level3Manager, Level3Creator>(5, 3, LevelType::LevelType_3);
    EXPECT_EQ(m.currentLevelType1Content->levelIndex, 102);
    EXPECT_EQ(launch->logCount("Level3Creator: the level-creation logic"), 1);
}

// An empty `onLevelStarted` after creation shows that the manager added no handler there, whereas
// `LevelManager` does.
TEST_F(OtherManagersTest, CreationAnnouncesTheLevelButDoesNotListenForTheStart) {
    Level2Manager& m = scene<Level2Manager, Level2Creator>(3, 1, LevelType::LevelType_2);
    auto hub = Reusable::Actions::GameFlowActions::Instance();
    EXPECT_TRUE(hub->onLevelStarted.empty());
    EXPECT_EQ(launch->logCount("Level2Creator: the level-creation logic"), 1);
    (void)m;
}

// Assembled by hand, since `scene` has no parameter for the test mode. Both level lists and the
// creator stay unset, so 55 can come from nowhere but the test entry.
TEST_F(OtherManagersTest, TestModePlaysTheTestEntry) {
    launch->stored().setInt("GAME_TYPE_1", 2);
    platform::core::Scene& s = engine().loadEmptyScene();
    s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
    s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();
    auto owned = std::make_unique<Level2Manager>();
    owned->testMode = true;
    owned->levelType1ToTest = kit_test::levelAsset(engine(), "Test", 55);
    owned->levelType = LevelType::LevelType_2;
    auto& m = static_cast<Level2Manager&>(s.createObject("M").attach(std::move(owned)));
    EXPECT_EQ(m.currentLevelType1Content->levelIndex, 55);
}

TEST_F(OtherManagersTest, TheSoundFallbacksNameTheManager) {
    launch->stored().setInt("GAME_TYPE_1", 9);
    // Counter 9 is past the 3 entries and there is no repeat list to take a remainder of, so the
    // manager falls back to allLevels[0]. The last argument leaves the creator out to provoke the
    // second warning.
    Level2Manager& m = scene<Level2Manager, Level2Creator>(3, 0, LevelType::LevelType_2, false);
    EXPECT_EQ(m.currentLevelType1Content->levelIndex, 100);
    EXPECT_TRUE(engine().log().contains("Level2Manager: counter 9 of LevelType_2 is past allLevels (3 entries)"));
    EXPECT_TRUE(engine().log().contains("Level2Manager: levelCreator is not set"));

    launch->stored().setInt("GAME_TYPE_2", -1);
    Level3Manager& m3 = scene<Level3Manager, Level3Creator>(3, 0, LevelType::LevelType_3);
    EXPECT_EQ(m3.currentLevelType1Content->levelIndex, 101); // read as 1, unshifted
    EXPECT_TRUE(engine().log().contains("Level3Manager: the saved counter of LevelType_3 is -1"));
}

} // namespace
