// The reward of a won level on the shipped game scene: the coin rule, the victory screen counting
// up the bottles delivered, the multiplier and the coins before it offers its buttons, the total
// written with the progress and read back by the next launch, and a failed write that leaves the
// old total and progress on disk together.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "app/scripted_input.h"
#include "game/finish_script.h"
#include "game/game_manager.h"
#include "kit/save/coin_bank.h"
#include "kit/ui/victory_reward.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/services/analytics_service.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "support/shipped_level.h"
#include "support/temp_dir.h"

namespace {

using Reusable::Save::CoinBank;

TEST(CoinRule, BottlesTimesTheMultiplierAtLeastOnce) {
    struct Case {
        int delivered, multiplier, coins;
    } cases[] = {
        {0, 4, 0},   // nothing delivered, nothing earned
        {6, 0, 6},   // a win by time reaches no zone: paid x1
        {6, 1, 6},   {7, 3, 21}, {-3, 2, 0},
        {std::numeric_limits<int>::max(), 5, std::numeric_limits<int>::max()}, // saturates, never wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinBank::coinsFor(c.delivered, c.multiplier), c.coins) << c.delivered << " x " << c.multiplier;
    EXPECT_EQ(CoinBank::paidMultiplier(0), 1);
    EXPECT_EQ(CoinBank::paidMultiplier(4), 4);
}

// A finger held in the middle, stepping round level 1's last barrier and onto its last row (as
// tests/data/runner/level1_tower_win.input does): the level ends on the tower, won.
constexpr const char* kTowerWin = "20 down 270 336\n670 move 325 336\n790 move 356 336\n";

struct Launch {
    explicit Launch(const std::filesystem::path& data, const char* script = kTowerWin) {
        // Level01 plays, wherever the list puts it (the script was made for its rows); the rest
        // of the stored values are the test's.
        nlohmann::json stored = nlohmann::json::object();
        if (std::ifstream in(data / "settings.json"); in) stored = nlohmann::json::parse(in, nullptr, false);
        if (!stored.is_object()) stored = nlohmann::json::object();
        stored["GAME_TYPE_0"] = test_support::shippedLevelPlace("Level01");
        std::ofstream(data / "settings.json") << stored.dump();
        engine = app::makeEngine({{}, data, 1});
        engine->log().setEcho(false);
        auto& input = engine->service<platform::input::InputService>();
        input.state().setScreenSize(540, 960);
        scripted = std::make_unique<app::ScriptedInput>(input, engine->findService<platform::ui::UiSystem>(),
                                                        platform::input::InputScript::parse(script, "win.input"));
        engine->addStageRunner(platform::core::FrameStage::Input, *scripted);
        engine->loadScene("Runner");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFixedFrame(60.0);
    }
    platform::core::SceneObject& named(const char* name) { return *engine->scene().findIncludingInactive(name); }
    std::string text(const char* name) { return named(name).get<platform::ui::TextLabel>()->text; }
    // The victory screen that came up, or null.
    Reusable::UI::VictoryReward* shownReward() {
        for (const char* canvas : {"WinCanvas1", "WinCanvas2"})
            if (named(canvas).activeInHierarchy()) return engine->scene().first<Reusable::UI::VictoryReward>();
        return nullptr;
    }
    CoinBank& bank() { return *CoinBank::Instance(); }
    platform::storage::StoredSettings& settings() {
        return engine->service<platform::storage::SettingsService>().settings();
    }

    std::unique_ptr<platform::core::Engine> engine;
    std::unique_ptr<app::ScriptedInput> scripted;
};

nlohmann::json onDisk(const std::filesystem::path& data) {
    std::ifstream in(data / "settings.json");
    return nlohmann::json::parse(in);
}

void writeSettings(const std::filesystem::path& data, const nlohmann::json& values) {
    std::ofstream(data / "settings.json") << values.dump();
}

// Plays the tower win up to the victory screen; returns it (null if none came up).
Reusable::UI::VictoryReward* playToVictory(Launch& l) {
    for (int f = 0; f < 60 * 40 && !l.shownReward(); ++f) l.frames(1);
    return l.shownReward();
}

TEST(RewardLoop, TheVictoryScreenCountsUpTheRewardThenOffersItsButtons) {
    test_support::TempDir dir{"reward-victory"};
    writeSettings(dir.path(), {{"COINS", 40}});
    Launch l(dir.path());
    auto* reward = playToVictory(l);
    ASSERT_NE(reward, nullptr) << "the held finger wins level 1";
    const char* n = l.named("WinCanvas1").activeInHierarchy() ? "Win1" : "Win2";
    const std::string next = std::string(n) + "NextButton", shop = std::string(n) + "ShopButton";
    EXPECT_FALSE(l.named(next.c_str()).activeInHierarchy()) << "no button while the count runs";
    EXPECT_FALSE(l.named(shop.c_str()).activeInHierarchy());
    EXPECT_EQ(l.text((std::string(n) + "Coins").c_str()), "+0") << "the count starts from nothing";

    l.frames(60 * 2);
    ASSERT_TRUE(reward->done());
    EXPECT_TRUE(l.named(next.c_str()).activeInHierarchy());
    EXPECT_TRUE(l.named(shop.c_str()).activeInHierarchy());

    // The figures are the run's own: what the finish received and the zones reached.
    const int delivered = l.engine->scene().first<FinishScript>()->perfume_count;
    const int multiplier = std::max(1, l.engine->scene().first<GameManager>()->endGameMultiplier);
    const int coins = delivered * multiplier;
    ASSERT_GT(delivered, 8) << "the tower win delivers more than the hands hold";
    EXPECT_EQ(l.text((std::string(n) + "Delivered").c_str()), "bottles " + std::to_string(delivered));
    EXPECT_EQ(l.text((std::string(n) + "Multiplier").c_str()), "multiplier x" + std::to_string(multiplier));
    EXPECT_EQ(l.text((std::string(n) + "Coins").c_str()), "+" + std::to_string(coins));
    EXPECT_EQ(l.text((std::string(n) + "Total").c_str()), "total " + std::to_string(40 + coins));

    // On disk together with the advanced progress, and reported once in all.
    const auto disk = onDisk(dir.path());
    EXPECT_EQ(disk["COINS"], 40 + coins);
    EXPECT_EQ(disk["CURRENT_LEVEL"], 2);
    int reported = 0;
    for (const auto& e : l.engine->service<platform::services::AnalyticsService>().events())
        if (e.event == platform::services::AnalyticsService::kCoinsEarned) {
            EXPECT_EQ(e.level, 1);
            reported += std::stoi(e.params.at("coins"));
        }
    EXPECT_EQ(reported, coins);

    // A repeated completion in the same scene credits nothing more.
    l.bank().creditLevelReward(l.settings(), 1);
    EXPECT_EQ(l.bank().coins, 40 + coins);
}

TEST(RewardLoop, TheTotalSurvivesARestartAndShowsOnTheStartScreen) {
    test_support::TempDir dir{"reward-restart"};
    int total = 0;
    {
        Launch l(dir.path());
        ASSERT_NE(playToVictory(l), nullptr);
        l.frames(60 * 2);
        total = l.bank().coins;
        ASSERT_GT(total, 0);
        l.engine->quit();
    }
    Launch again(dir.path(), "");
    again.frames(5);
    EXPECT_EQ(again.bank().coins, total);
    ASSERT_TRUE(again.named("StartCanvas").activeInHierarchy());
    EXPECT_TRUE(again.named("CoinTotal").activeInHierarchy());
    EXPECT_EQ(again.text("CoinTotalText"), std::to_string(total));
}

TEST(RewardLoop, AFailedWriteLeavesTheOldTotalAndProgressOnDisk) {
    test_support::TempDir dir{"reward-failed-write"};
    writeSettings(dir.path(), {{"COINS", 75}, {"CURRENT_LEVEL", 1}});
    {
        Launch l(dir.path());
        l.frames(30);
        l.settings().setFaultInjection(platform::storage::StoredSettings::Fault::CrashBeforeRename);
        ASSERT_NE(playToVictory(l), nullptr);
        EXPECT_GT(l.bank().coins, 75) << "in memory the reward is there";
        const auto disk = onDisk(dir.path());
        EXPECT_EQ(disk["COINS"], 75) << "the file keeps the old total";
        EXPECT_EQ(disk["CURRENT_LEVEL"], 1) << "and the old progress with it";
        // The process dies here: no quit, no later save.
    }
    Launch again(dir.path(), "");
    again.frames(2);
    EXPECT_EQ(again.bank().coins, 75);
}

} // namespace
