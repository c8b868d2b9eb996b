// A level ends once: the finish's and the zones' raisers stay silent once the level manager has
// been completed or failed, and a scene without the level flow gets a warning, not a crash.
#include "game/station_fixture.h"

#include "game/level_end.h"
#include "kit/managers/level_manager.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(game_test::LevelEndRecorder, platform::core::Behaviour, "GameTestLevelEndRecorder")

namespace game_test {
namespace {

class LevelEndTest : public StationTest {};

// Every case builds a new run, puts the level manager in the wanted state, raises one end, then
// checks the return value, both counters and the saved level.
TEST_F(LevelEndTest, EachEndIsRaisedOnlyWhileTheLevelIsOpen) {
    struct Case {
        const char* label;
        bool completedBefore;
        bool failedBefore;
        bool completing; // else failing
        // Expected return value. Together with completing it also gives the counters: raised and
        // completing means completed 1, failed 0 and the saved level up by one; raised and failing
        // means completed 0, failed 1 and the level unchanged.
        bool raised;
    };
    const Case cases[] = {
        {"an open level completes", false, false, true, true},
        {"an open level fails", false, false, false, true},
        {"a won level is not won again", true, false, true, false},
        {"a lost level is not won", false, true, true, false},
        {"a won level is not lost", true, false, false, false},
        {"a lost level is not lost again", false, true, false, false},
    };
    for (const Case& c : cases) {
        makeStationRun();
        auto manager = Reusable::Managers::LevelManager::Instance();
        // The flags are written directly rather than by raising an end, so the recorder's counters
        // hold only what the call under test adds.
        manager->levelCompleted = c.completedBefore;
        manager->gameOver = c.failedBefore;
        // Read before the raise, because a completion advances it. The check is then relative and
        // does not depend on the level the fixture starts from.
        const int level = run.save->currentLevel;
        FinishScript& raiser = station<FinishScript>("Finish", 490.0f);
        const bool raised = c.completing ? raiseLevelCompletedOnce(raiser) : raiseLevelFailedOnce(raiser);
        EXPECT_EQ(raised, c.raised) << c.label;
        EXPECT_EQ(ends->completed, c.raised && c.completing ? 1 : 0) << c.label;
        EXPECT_EQ(ends->failed, c.raised && !c.completing ? 1 : 0) << c.label;
        EXPECT_EQ(run.save->currentLevel, level + (c.raised && c.completing ? 1 : 0)) << c.label << ": saved progress";
    }
}

TEST_F(LevelEndTest, WithoutTheLevelFlowNothingIsRaisedAndTheRaiserIsNamed) {
    // Replaces the fixture's scene with one that has no level flow, so the raisers find nothing to
    // raise through.
    engine().loadEmptyScene("Bare");
    auto& o = engine().scene().createObject("Zone");
    auto& zone = o.add<MultiplierScript>();
    EXPECT_FALSE(raiseLevelCompletedOnce(zone));
    // The same raiser tries both ends. Each call must return false and log its own event name,
    // which gives two different warnings, one of each.
    EXPECT_FALSE(raiseLevelFailedOnce(zone));
    EXPECT_EQ(logCount("MultiplierScript on \"Zone\": no GameFlowActions in the scene; LevelCompleted is not raised"), 1);
    EXPECT_EQ(logCount("MultiplierScript on \"Zone\": no GameFlowActions in the scene; LevelFailed is not raised"), 1);
}

} // namespace
} // namespace game_test
