// The whole level loop through the game's own screens, in process: a launch starts in the
// start-up scene, which hands over to the game scene for the saved level; the autoplay driver
// plays, presses the victory screen's next button or the defeat screen's retry, and the start
// canvas shows once a launch, on its first game scene.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/level_run.h"
#include "kit/actions/game_flow_actions.h"
#include "kit/save/save_system.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

// One game scene as the launch met it.
struct SceneSeen {
    std::string name;
    int savedLevel = 0;
    bool startCanvasShown = false;
};

// A launch: an engine on `dir` with the driver, from scene 0, for `levels` levels.
struct Launch {
    Launch(const std::filesystem::path& dir, int levels, unsigned long seed = 1) : run(levels) {
        engine = app::makeEngine({{}, dir, seed});
        engine->log().setEcho(false);
        auto& input = engine->service<platform::input::InputService>();
        driver = std::make_unique<app::AutoplayDriver>(input, engine->findService<platform::ui::UiSystem>(), seed);
        engine->addStageRunner(platform::core::FrameStage::Input, *driver);
        engine->loadScene(0);
        firstScene = engine->scene().name();
    }

    // Plays until the level run is over; notes each scene on its first frame.
    void play(int maxFrames = 60 * 60 * 6) {
        const void* last = nullptr;
        for (int i = 0; i < maxFrames; ++i) {
            engine->runFixedFrame(60.0);
            if (auto shop = engine->scene().findIncludingInactive("ShopPanel"); shop && shop->activeInHierarchy()) shopOpened = true;
            if (&engine->scene() != last) {
                last = &engine->scene();
                noteScene();
            }
            if (!run.afterFrame(*engine)) break;
        }
        engine->quit();
    }
    // The driver plays on past the victory screen's shop button and never opens the shop.
    bool shopOpened = false;
    void noteScene() {
        SceneSeen s;
        s.name = engine->scene().name();
        if (auto save = Reusable::Save::SaveSystem::Instance()) s.savedLevel = save->currentLevel;
        if (auto c = engine->scene().findIncludingInactive("StartCanvas")) s.startCanvasShown = c->activeInHierarchy();
        scenes.push_back(s);
    }

    app::LevelRun run;
    std::unique_ptr<platform::core::Engine> engine;
    std::unique_ptr<app::AutoplayDriver> driver;
    std::string firstScene;
    std::vector<SceneSeen> scenes;
};

std::vector<nlohmann::json> analytics(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

int storedLevel(const std::filesystem::path& dir) {
    std::ifstream in(dir / "settings.json");
    return nlohmann::json::parse(in).value("CURRENT_LEVEL", -1);
}

TEST(ScreensRun, ThreeLevelsFromTheStartUpSceneThroughTheScreensAndALaunchGoesOnFromThere) {
    test_support::TempDir dir("screensrun");
    {
        Launch first(dir.path(), 3);
        EXPECT_EQ(first.firstScene, "Startup");
        first.play();
        const auto& results = first.run.results();
        ASSERT_EQ(results.size(), 3u);
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_EQ(results[i].result, "won") << "level " << i + 1;
            EXPECT_EQ(results[i].level, static_cast<int>(i) + 1);
            EXPECT_EQ(results[i].scene, "Runner");
        }
        // Each next level came through the victory screen's button: a new game scene each time,
        // the start canvas only on the first.
        EXPECT_FALSE(first.shopOpened) << "the driver ignores the shop";
        ASSERT_EQ(first.scenes.size(), 3u);
        EXPECT_TRUE(first.scenes[0].startCanvasShown);
        EXPECT_FALSE(first.scenes[1].startCanvasShown);
        EXPECT_FALSE(first.scenes[2].startCanvasShown);
        EXPECT_EQ(first.scenes[2].savedLevel, 3);
    }
    EXPECT_EQ(storedLevel(dir.path()), 4);

    std::vector<std::string> seen;
    std::map<int, int> coins; // earned per level
    for (const auto& e : analytics(dir.path())) {
        const std::string name = e["event"].get<std::string>();
        if (name == "coins_earned") coins[e["level"].get<int>()] += std::stoi(e["params"]["coins"].get<std::string>());
        else seen.push_back(name + " " + std::to_string(e["level"].get<int>()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2", "level_completed 2",
                                              "level_started 3", "level_completed 3"}));
    EXPECT_EQ(coins.size(), 3u) << "each won level paid its reward";

    // The next launch goes on from the saved level and shows the start canvas again, once.
    Launch second(dir.path(), 1);
    second.play();
    ASSERT_EQ(second.run.results().size(), 1u);
    EXPECT_EQ(second.run.results()[0].level, 4);
    ASSERT_FALSE(second.scenes.empty());
    EXPECT_TRUE(second.scenes[0].startCanvasShown);
    std::vector<nlohmann::json> events;
    for (const auto& e : analytics(dir.path()))
        if (e["event"] != "coins_earned") events.push_back(e);
    ASSERT_GE(events.size(), 8u);
    EXPECT_EQ(events[6]["event"], "level_started");
    EXPECT_EQ(events[6]["level"], 4);
}

TEST(ScreensRun, TheDriverRetriesALostLevelFromTheDefeatScreen) {
    test_support::TempDir dir("screensretry");
    std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": 2, \"GAME_TYPE_0\": 2 }\n";
    Launch launch(dir.path(), 2);
    auto& engine = *launch.engine;
    // Into the game scene, then the level is lost as soon as it runs.
    while (engine.scene().name() != "Runner") engine.runFixedFrame(60.0);
    launch.noteScene();
    const platform::core::Scene* lost = &engine.scene();
    for (int i = 0; i < 60; ++i) engine.runFixedFrame(60.0);
    Reusable::Actions::GameFlowActions::Instance()->LevelFailed();
    int frames = 0;
    while (&engine.scene() == lost && frames++ < 60 * 10) engine.runFixedFrame(60.0);
    ASSERT_NE(&engine.scene(), lost) << "nobody pressed the retry button";
    EXPECT_EQ(engine.scene().name(), "Runner");
    EXPECT_EQ(Reusable::Save::SaveSystem::Instance()->currentLevel, 2) << "a retry plays the same level";
    // Shown at 1 s, pressed a reaction later.
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 60 * 3);
}

} // namespace
