// The level canvases: the start canvas once per launch, the end screens after their delays with
// their haptics, the hide steps, the two button operations and the sound handling of an empty
// victory list and of a hub already gone.
#include "kit/ui/level_canvas_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/configs/boolean_list.h"
#include "kit/configs/string_list.h"
#include "kit/constants/player_pref_constants.h"
#include "kit/kit_fixture.h"
#include "platform/assets/file_asset_source.h"
#include "platform/storage/stored_settings.h"
#include "support/memory_asset_source.h"

namespace {

using nlohmann::json;
using platform::services::HapticKind;
using Reusable::Actions::GameFlowActions;
using Reusable::Constants::PlayerPrefConstants;
using Reusable::Enumeration::LevelType;
using Reusable::UI::LevelCanvasManager;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::objectDesc;

platform::core::ObjectDesc objectAt(std::string id, bool active) {
    platform::core::ObjectDesc o = objectDesc(id, id);
    o.active = active;
    return o;
}

// A project whose scene list is Level, Next; Level holds the level flow, a scene loader that
// rotates to Next, the canvases and the canvas manager (first in the file: the project's own
// creation order puts it last).
class LevelCanvasManagerTest : public ::testing::Test {
protected:
    LevelCanvasManagerTest() {
        source->project.scenes = {"Level", "Next"};
        source->project.creationOrder = platform::assets::FileAssetSource(SCENTSTACK_ASSETS_DIR).loadProject().creationOrder;
        source->addScene(makeScene("Next", {objectDesc("in", "InNext")}));
        start();
    }

    // A new launch over the same folder; `quitFirst` false ends the old one without its quit.
    void relaunch(bool quitFirst = true) {
        if (quitFirst) launch->engine.quit();
        launch.reset();
        start();
    }

    void start() {
        launch = std::make_unique<kit_test::Launch>(dir.path(), source);
        auto level = kit_test::levelAsset(engine(), "L1", 0);
        auto names = std::make_shared<Reusable::Configs::StringList>();
        names->items = {"Next"};
        engine().assets().addSettings("Names", names);
        auto flags = std::make_shared<Reusable::Configs::BooleanList>();
        flags->items = {true};
        engine().assets().addSettings("Flags", flags);
    }

    // Loads Level with the canvas manager's fields `fields` (on top of the references to every
    // canvas); the log of the load (the level creator's placeholder warning among it) is moved
    // to loadLog.
    LevelCanvasManager& load(json fields = json::object(), bool inGameActive = false) {
        json f = {{"inGameCanvas", "#inGame"},
                  {"levelStartCanvas", "#start"},
                  {"levelWinCanvasList", {"#win0", "#win1"}},
                  {"levelFailedCanvas", "#fail"},
                  {"particleInstantiateTransforms", {"#confetti0", "#confetti1"}}};
        if (fields.is_object()) f.update(fields);
        source->addScene(makeScene(
            "Level", {objectDesc("canvases", "Canvases", {componentDesc("LevelCanvasManager", f)}),
                      objectDesc("hub", "GameFlow", {componentDesc("GameFlowActions")}),
                      objectDesc("save", "SaveSystem", {componentDesc("SaveSystem")}),
                      objectDesc("lm", "LevelManager",
                                 {componentDesc("LevelCreator"),
                                  componentDesc("LevelManager", {{"levelCreator", "#lm/LevelCreator"},
                                                                 {"allLevels", {"@settings/L1"}},
                                                                 {"repeatLevels", {"@settings/L1"}}})}),
                      objectDesc("loader", "Loader",
                                 {componentDesc("LevelLoader", {{"preventLoadOnCreate", true},
                                                                {"sceneNames", "@settings/Names"},
                                                                {"sceneActiveStatus", "@settings/Flags"}})}),
                      objectAt("start", false), objectAt("inGame", inGameActive), objectAt("win0", false),
                      objectAt("win1", false), objectAt("fail", true), objectAt("confetti0", false),
                      objectAt("confetti1", false)}));
        engine().loadScene("Level");
        loadLog = engine().log().lines();
        engine().log().clear();
        return *manager();
    }

    platform::core::Engine& engine() { return launch->engine; }
    LevelCanvasManager* manager() {
        auto o = engine().scene().findIncludingInactive("Canvases");
        return o ? o->get<LevelCanvasManager>() : nullptr;
    }
    GameFlowActions& hub() { return *GameFlowActions::Instance(); }
    bool on(const char* name) { return engine().scene().findIncludingInactive(name)->activeSelf(); }
    int winCanvasesOn() { return int(on("win0")) + int(on("win1")); }
    int storedDisplayValue() {
        platform::storage::StoredSettings file(dir.path() / "settings.json", engine().log());
        file.load();
        return PlayerPrefConstants::DISPLAY_START_CANVAS_KEY.read(file);
    }
    std::vector<HapticKind> haptics() {
        std::vector<HapticKind> kinds;
        for (const auto& e : launch->haptics->events()) kinds.push_back(e.kind);
        return kinds;
    }

    kit_test::TempDir dir;
    std::shared_ptr<scentstack_test::MemoryAssetSource> source = std::make_shared<scentstack_test::MemoryAssetSource>();
    std::unique_ptr<kit_test::Launch> launch;
    std::vector<platform::core::LogLine> loadLog;
};

TEST_F(LevelCanvasManagerTest, TheFirstSceneOfALaunchShowsTheStartCanvasAndSavesTheFlagAtOnce) {
    load();
    EXPECT_TRUE(on("start"));
    EXPECT_FALSE(on("inGame")); // left as the scene set it
    EXPECT_FALSE(on("fail"));
    EXPECT_EQ(winCanvasesOn(), 0);
    EXPECT_EQ(storedDisplayValue(), -1); // on disk before the first frame
}

TEST_F(LevelCanvasManagerTest, TheStartCanvasComesOncePerLaunch) {
    load();
    ASSERT_TRUE(on("start"));
    // A restart or the next level in the same launch starts in the in-game canvas.
    load();
    EXPECT_FALSE(on("start"));
    EXPECT_TRUE(on("inGame"));

    relaunch();
    EXPECT_EQ(storedDisplayValue(), 0); // re-armed by the quit
    load();
    EXPECT_TRUE(on("start"));

    // A launch that ends without its quit notification leaves the next one without the start canvas.
    relaunch(false);
    load();
    EXPECT_FALSE(on("start"));
    EXPECT_TRUE(on("inGame"));
}

TEST_F(LevelCanvasManagerTest, TheLevelStartReplacesTheStartCanvasByTheInGameCanvas) {
    load();
    hub().LevelStarted();
    EXPECT_FALSE(on("start"));
    EXPECT_TRUE(on("inGame"));
    EXPECT_FALSE(on("fail"));
    EXPECT_EQ(winCanvasesOn(), 0);
}

TEST_F(LevelCanvasManagerTest, VictoryShowsCelebrationAtOneSecondAndACanvasAtTwoWithTheSuccessHaptic) {
    load({}, true);
    hub().LevelStarted();
    hub().LevelCompleted(LevelType::LevelType_2); // the game type makes no difference
    launch->frames(59);
    EXPECT_FALSE(on("confetti0"));
    launch->frames(1); // 1.0 s
    EXPECT_TRUE(on("confetti0"));
    EXPECT_TRUE(on("confetti1"));
    EXPECT_TRUE(on("inGame"));
    launch->frames(59);
    EXPECT_EQ(winCanvasesOn(), 0);
    EXPECT_TRUE(haptics().empty());
    launch->frames(1); // 2.0 s
    EXPECT_EQ(winCanvasesOn(), 1);
    EXPECT_FALSE(on("inGame"));
    EXPECT_FALSE(on("start"));
    EXPECT_FALSE(on("fail"));
    EXPECT_EQ(haptics(), std::vector<HapticKind>{HapticKind::Success});
}

TEST_F(LevelCanvasManagerTest, DefeatShowsItsCanvasAtOneSecondWithTheFailureHaptic) {
    load({}, true);
    hub().LevelFailed();
    launch->frames(59);
    EXPECT_FALSE(on("fail")); // switched off at creation
    launch->frames(1);
    EXPECT_TRUE(on("fail"));
    EXPECT_FALSE(on("inGame"));
    EXPECT_EQ(winCanvasesOn(), 0);
    EXPECT_FALSE(on("confetti0"));
    EXPECT_EQ(haptics(), std::vector<HapticKind>{HapticKind::Failure});
}

TEST_F(LevelCanvasManagerTest, FailedAndCompletedTogetherEndOnTheVictoryCanvas) {
    load({}, true);
    hub().LevelFailed();
    hub().LevelCompleted(LevelType::LevelType_1);
    launch->frames(60);
    EXPECT_TRUE(on("fail"));
    launch->frames(60);
    EXPECT_FALSE(on("fail"));
    EXPECT_EQ(winCanvasesOn(), 1);
    EXPECT_EQ(haptics(), (std::vector<HapticKind>{HapticKind::Failure, HapticKind::Success}));
}

TEST_F(LevelCanvasManagerTest, DelaysAreTakenAtCreationAndTheCelebrationCanBeTurnedOff) {
    LevelCanvasManager& m = load({{"particleElleKonuldu", true}, {"particleDelay", 0.5}, {"endScreenDelay", 0.25}});
    m.particleDelay = 5.0f; // too late: the waits are built
    hub().LevelCompleted(LevelType::LevelType_1);
    launch->frames(44);
    EXPECT_EQ(winCanvasesOn(), 0);
    launch->frames(1); // 0.75 s
    EXPECT_EQ(winCanvasesOn(), 1);
    EXPECT_FALSE(on("confetti0"));
    EXPECT_FALSE(on("confetti1"));
}

TEST_F(LevelCanvasManagerTest, AnEmptyVictoryListShowsNoVictoryCanvasAndWarnsOnce) {
    load({{"levelWinCanvasList", json::array()}}, true);
    hub().LevelStarted();
    hub().LevelCompleted(LevelType::LevelType_1);
    hub().LevelCompleted(LevelType::LevelType_1);
    launch->frames(121);
    EXPECT_EQ(winCanvasesOn(), 0);
    EXPECT_FALSE(on("inGame"));
    EXPECT_TRUE(on("confetti0"));
    EXPECT_EQ(haptics(), (std::vector<HapticKind>{HapticKind::Success, HapticKind::Success}));
    // Once, at creation, for the first of its many picks.
    int warnings = 0;
    for (const auto& line : loadLog)
        warnings += line.text == "LevelCanvasManager on \"Canvases\": levelWinCanvasList is empty; no victory canvas is shown";
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine().log().lines().empty());
}

TEST_F(LevelCanvasManagerTest, RestartReloadsTheSceneAndKeepsTheAdvancedProgress) {
    LevelCanvasManager& m = load();
    hub().LevelCompleted(LevelType::LevelType_1);
    launch->frames(120);
    m.RestartLevel();
    launch->frames(1);
    EXPECT_EQ(engine().scene().name(), "Level");
    EXPECT_NE(manager(), &m);
    EXPECT_EQ(PlayerPrefConstants::CURRENT_LEVEL_KEY.read(launch->stored()), 2);
    EXPECT_FALSE(on("start")); // the same launch
}

TEST_F(LevelCanvasManagerTest, NextLevelGoesThroughTheSceneLoader) {
    LevelCanvasManager& m = load();
    m.LoadNextLevel();
    launch->frames(1);
    EXPECT_EQ(engine().scene().name(), "Next");
}

TEST_F(LevelCanvasManagerTest, WithoutALoaderOrAnIndexTheButtonsWarnAndStay) {
    engine().loadEmptyScene("Loose");
    auto& o = engine().scene().createObject("Canvases");
    for (const char* name : {"Start", "InGame", "Fail"}) engine().scene().createObject(name);
    o.add<GameFlowActions>();
    auto owned = std::make_unique<LevelCanvasManager>();
    owned->levelStartCanvas = engine().scene().find("Start");
    owned->inGameCanvas = engine().scene().find("InGame");
    owned->levelFailedCanvas = engine().scene().find("Fail");
    auto& m = static_cast<LevelCanvasManager&>(o.attach(std::move(owned)));
    engine().log().clear();
    m.RestartLevel();
    m.LoadNextLevel();
    launch->frames(1);
    EXPECT_EQ(engine().scene().name(), "Loose");
    EXPECT_EQ(launch->logCount("there is nothing to reload"), 1);
    EXPECT_EQ(launch->logCount("the scene has no LevelLoader"), 1);
}

TEST_F(LevelCanvasManagerTest, LeavesTheEventsWhenDestroyedAndSkipsAHubAlreadyGone) {
    load();
    GameFlowActions& h = hub();
    const size_t started = h.onLevelStarted.size();
    const size_t completed = h.onLevelCompleted.size();
    engine().destroy(*engine().scene().find("Canvases"));
    launch->frames(1);
    EXPECT_EQ(h.onLevelStarted.size(), started - 1);
    EXPECT_EQ(h.onLevelCompleted.size(), completed - 1);
    h.LevelCompleted(LevelType::LevelType_1); // nothing left to reach
    launch->frames(130);
    EXPECT_TRUE(engine().log().lines().empty());

    // The hub goes first, in the same flush.
    load();
    engine().destroy(*engine().scene().find("GameFlow"));
    engine().destroy(*engine().scene().find("Canvases"));
    launch->frames(1);
    load();
    engine().loadEmptyScene("Next");
    EXPECT_TRUE(engine().log().lines().empty());
}

} // namespace
