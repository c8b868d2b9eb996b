// Stations in a row as a level lays them out: a stack run through a level-up gate, past the
// "falser" marker that re-opens the stations once the player is through, and over a deposit
// trigger, at several frame rates.
#include "game/station_fixture.h"

namespace game_test {
namespace {

using platform::core::SceneObject;

class StationRunTest : public StationTest {};

TEST_F(StationRunTest, AGateAFalserMarkerAndADepositTriggerEachTakeTheWholeStack) {
    for (float step : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 300.0f}) {
        makeStationRun();
        station<LevelUpScript>("Gate", 60.0f, {40.0f, 20.0f, 2.0f});
        // Beyond the gate by more than the stack's length, so that the player has closed the
        // stations before the front bottle re-opens them.
        auto& falser = marker("falser", {5.0f, kBottleY, 85.0f});
        falser.setSize({40.0f, 20.0f, 1.0f});
        station<DepositScript>("Deposit", 130.0f, {40.0f, 20.0f, 2.0f});
        auto& road = marker("DepositRoad", {20.0f, kBottleY, 300.0f});
        road.setSize({2.0f, 20.0f, 600.0f});
        frames(1);
        stackOf(4);
        frames(30);
        press(*run.gm, kScreenWidth / 2.0f);
        int upgraded = 0;
        for (int f = 0; f < static_cast<int>(6.0f / step) && pos(*run.player).z < 145.0f; ++f) {
            frames(1, step);
            if (pos(*run.player).z < 100.0f) {
                upgraded = 0;
                for (const auto& b : stack->stack_list) upgraded += script(*b).PerfumeLevel == 1 ? 1 : 0;
            }
        }
        EXPECT_EQ(upgraded, 4) << "fps " << 1.0f / step << ": each bottle one grade up";
        EXPECT_TRUE(stack->stack_list.empty()) << "fps " << 1.0f / step;
        EXPECT_EQ(run.gm->deposited_perfume, 4) << "fps " << 1.0f / step;
        EXPECT_TRUE(stack->is_Entered) << "the player closed the deposit trigger behind the stack";
        int sold = 0;
        for (const auto& o : engine().scene().objects())
            if (auto* p = o->get<PerfumeScript>(); p && !o->destroyRequested()) sold += p->is_sold && p->PerfumeLevel == 1;
        EXPECT_EQ(sold, 4) << "fps " << 1.0f / step;
    }
}

} // namespace
} // namespace game_test
