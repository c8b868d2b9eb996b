// The multiplier zones: the first bottle to reach a zone counts it, only the stack's first bottle
// lights a zone, records its multiplier and wins in the first zone it reaches, a second zone
// lights without a second win, an empty stack lets any bottle stand for the first, and a zone
// never wins a level that has already ended.
#include "game/station_fixture.h"

#include "kit/managers/level_manager.h"

namespace game_test {
namespace {

using platform::core::SceneObject;

class MultiplierTest : public StationTest {
protected:
    // The run, three zones (first frames run) and a stack of `carried` bottles.
    std::vector<SceneObject*> zonesAndStack(int carried) {
        makeStationRun();
        zones.clear();
        for (int k = 0; k < 3; ++k) zones.push_back(&zone(k + 1, {5.86f, kBottleY + 4.15f * k, 900.0f}));
        frames(1);
        auto bottles = stackOf(carried);
        frames(30);
        return bottles;
    }
    void touch(MultiplierScript& z, SceneObject& bottle) { z.onTriggerBegin(colliderOf(bottle)); }
    bool blinking(const MultiplierScript& z) { return tweening(z.object()); }

    std::vector<MultiplierScript*> zones;
};

TEST_F(MultiplierTest, TheFirstFrameFindsTheGameManagerObject) {
    makeStationRun();
    MultiplierScript& z = zone(1, {0.0f, 0.0f, 900.0f});
    z.gameMng = run.player;
    frames(1);
    EXPECT_EQ(z.gameMng.get(), &run.gm->object());
    EXPECT_EQ(z.gameMng->get<GameManager>(), run.gm);
}

TEST_F(MultiplierTest, TheStacksFirstBottleLightsTheZoneRecordsItAndWinsOnce) {
    auto bottles = zonesAndStack(3);
    SceneObject& first = *bottles[0];
    touch(*zones[0], first);
    EXPECT_TRUE(zones[0]->touched);
    EXPECT_EQ(run.gm->endGameMultiplier, 1);
    EXPECT_TRUE(blinking(*zones[0]));
    EXPECT_EQ(script(first).lastMultiplier, 1);
    EXPECT_TRUE(zones[0]->is_completed);
    EXPECT_TRUE(run.gm->is_level_up);
    EXPECT_EQ(ends->completed, 1);
    EXPECT_TRUE(Reusable::Managers::LevelManager::Instance()->levelCompleted);

    // The next zone lights up instead of the first and records its multiplier: no second win.
    touch(*zones[1], first);
    EXPECT_EQ(run.gm->endGameMultiplier, 2);
    EXPECT_FALSE(blinking(*zones[0])) << "the other zones' blinking is cancelled";
    EXPECT_TRUE(blinking(*zones[1]));
    EXPECT_EQ(script(first).lastMultiplier, 2);
    EXPECT_FALSE(zones[1]->is_completed);
    EXPECT_EQ(ends->completed, 1);
    frames(120);
    EXPECT_TRUE(blinking(*zones[1])) << "endlessly";
}

TEST_F(MultiplierTest, AZoneReachedFirstByAnotherBottleCountsAndThenIgnoresEveryContact) {
    auto bottles = zonesAndStack(3);
    touch(*zones[0], *bottles[2]);
    EXPECT_TRUE(zones[0]->touched);
    EXPECT_EQ(run.gm->endGameMultiplier, 1);
    EXPECT_FALSE(blinking(*zones[0]));
    EXPECT_EQ(script(*bottles[2]).lastMultiplier, 0);
    EXPECT_FALSE(run.gm->is_level_up);
    touch(*zones[0], *bottles[0]);
    EXPECT_EQ(run.gm->endGameMultiplier, 1) << "counted once";
    EXPECT_EQ(script(*bottles[0]).lastMultiplier, 0);
    EXPECT_EQ(ends->completed, 0);
    // The first bottle wins in the next zone it reaches.
    touch(*zones[1], *bottles[0]);
    EXPECT_TRUE(zones[1]->is_completed);
    EXPECT_EQ(ends->completed, 1);
}

TEST_F(MultiplierTest, OnlyBottlesCount) {
    auto bottles = zonesAndStack(1);
    touch(*zones[0], *run.player);
    zones[0]->onTriggerBegin(marker("Obstacle"));
    EXPECT_FALSE(zones[0]->touched);
    EXPECT_EQ(run.gm->endGameMultiplier, 0);
}

TEST_F(MultiplierTest, WithAnEmptyStackAnyBottleStandsForTheFirst) {
    zonesAndStack(0);
    SceneObject& sold = freeBottle({5.86f, kBottleY, 900.0f}, "sold");
    touch(*zones[0], sold);
    EXPECT_EQ(run.gm->endGameMultiplier, 1);
    EXPECT_TRUE(blinking(*zones[0]));
    EXPECT_EQ(script(sold).lastMultiplier, 1);
    EXPECT_EQ(ends->completed, 1);
}

TEST_F(MultiplierTest, AZoneDoesNotWinALevelThatHasEnded) {
    for (bool lost : {true, false}) {
        auto bottles = zonesAndStack(1);
        auto manager = Reusable::Managers::LevelManager::Instance();
        if (lost) manager->gameOver = true;
        else manager->levelCompleted = true; // won by time already
        touch(*zones[0], *bottles[0]);
        EXPECT_TRUE(zones[0]->is_completed) << lost;
        EXPECT_TRUE(blinking(*zones[0])) << lost;
        EXPECT_EQ(ends->completed, 0) << (lost ? "a lost level stays lost" : "a won level is not counted twice");
    }
}

TEST_F(MultiplierTest, AWinByTimeAndAZoneWinRaiseOneCompletion) {
    makeStationRun({5.0f, kPlayerY, 485.0f});
    FinishScript& f = finish();
    MultiplierScript& z = zone(1, {5.86f, kBottleY, 505.0f});
    frames(1);
    f.timer = 4.0f;
    for (int i = 0; i < 3; ++i) f.onTriggerBegin(colliderOf(freeBottle({-5.0f, kBottleY, 488.0f})));
    frames(250);
    ASSERT_TRUE(f.is_completed);
    ASSERT_EQ(ends->completed, 1);
    z.onTriggerBegin(colliderOf(freeBottle({5.86f, kBottleY, 505.0f}, "sold")));
    EXPECT_TRUE(z.is_completed);
    EXPECT_EQ(ends->completed, 1);
    EXPECT_EQ(run.save->currentLevel, 2) << "the saved progress advanced once";
}

} // namespace
} // namespace game_test
