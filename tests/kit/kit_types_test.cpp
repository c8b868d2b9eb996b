// The kit's classes as data files see them: registered names, fields in declaration order, bound
// operations, and a level-flow scene loaded through the engine's own scene path.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/configs/runner_touch_config.h"
#include "kit/kit_fixture.h"
#include "kit/managers/settings_manager.h"
#include "kit/singleton/game_config_behaviour.h"
#include "platform/core/object_desc.h"
#include "platform/core/object_template.h"
#include "platform/core/type_info.h"

namespace {

using platform::core::TypeCategory;
using platform::core::TypeRegistry;

// Checks the kit's types from the data side. A table of expected names, fields and operations is
// compared with the type registry, and then whole scenes, built as descriptions in memory, are
// loaded by a launched engine. The scene tests share a fixture that fills an in-memory asset
// source with the project order and settings. Each test adds its scene to that source before it
// calls loadScene, then looks at the running behaviours or at the error thrown.
struct TypeCase {
    const char* name;
    TypeCategory category;
    std::vector<std::string> fields;
    std::vector<std::string> operations;
};

// Reduces the fields to their names, so one vector comparison covers count, spelling and order,
// and a failure prints both lists.
std::vector<std::string> fieldNames(const platform::core::TypeInfo& t) {
    std::vector<std::string> out;
    for (const auto& f : t.fields) out.push_back(f.name);
    return out;
}

TEST(KitTypes, EveryClassIsRegisteredUnderItsDataFileNameWithItsFieldsInOrder) {
    // An empty field list and an empty operation list mean different things: LevelCreator's {}
    // asserts that it has no fields, while SaveSystem's {} operations assert nothing.
    const TypeCase table[] = {
        {"GameFlowActions", TypeCategory::Component, {"onLevelStarted", "onLevelCreated", "onLevelCompleted", "onLevelFailed"},
         {"LevelStarted", "LevelCreated", "LevelCompleted", "LevelFailed"}},
        {"SaveSystem", TypeCategory::Component, {"resetSaveFile", "currentLevelsForEachGameType", "currentLevel", "levelCountIncreased"}, {}},
        {"LevelManager", TypeCategory::Component,
         {"testMode", "levelType1ToTest", "levelCreator", "levelType", "allLevels", "repeatLevels",
          "levelOrder", "currentLevelType1Content", "currentLevelIndex", "levelCompleted", "gameOver", "levelStarted"},
         {"SetupLevelIndex"}},
        {"Level2Manager", TypeCategory::Component,
         {"testMode", "levelType1ToTest", "levelCreator", "levelType", "allLevels", "repeatLevels", "currentLevelType1Content"},
         {"SetupLevelIndex"}},
        {"Level3Manager", TypeCategory::Component,
         {"testMode", "levelType1ToTest", "levelCreator", "levelType", "allLevels", "repeatLevels", "currentLevelType1Content"},
         {"SetupLevelIndex"}},
        {"LevelCreator", TypeCategory::Component, {}, {"CreateLevel"}},
        {"Level2Creator", TypeCategory::Component, {}, {"CreateLevel"}},
        {"Level3Creator", TypeCategory::Component, {}, {"CreateLevel"}},
        {"LevelType1", TypeCategory::SettingsAsset, {"levelIndex"}, {}},
        {"GameConfig", TypeCategory::SettingsAsset,
         {"playerMovementSpeed", "indicatorMoveLeftSpeed", "indicatorPushPerTap", "indicatorPushMoveDuration", "redOnStayFailTime"}, {}},
        {"RunnerTouchConfig", TypeCategory::SettingsAsset, {"sensitivity", "horizontalClampValue"}, {}},
        {"SwipeConfig", TypeCategory::SettingsAsset, {"dragDistanceThreshold"}, {}},
        {"TemplateHolder", TypeCategory::SettingsAsset, {"winParticle"}, {}},
        {"TemplateObjectList", TypeCategory::SettingsAsset, {"items"}, {}},
        {"GameConfigBehaviour", TypeCategory::Component, {"cfg", "runnerTouchCfg", "swipeConfig", "templates"}, {}},
        {"SettingsManager", TypeCategory::Component, {}, {}},
        {"AnalyticsManager", TypeCategory::Component, {"progressTypeStrings"}, {"ProgressionEvents"}},
        {"Haptic", TypeCategory::Component, {}, {"Warning", "Failure", "Success", "Light", "Medium", "Heavy"}},
        {"DisableOnLevelStart", TypeCategory::Component, {}, {}},
        {"DisableOnLevelComplete", TypeCategory::Component, {}, {}},
        {"DisableOnFail", TypeCategory::Component, {}, {}},
        {"TestControlBehaviour", TypeCategory::Component, {"simulateWin", "simulateFail"}, {}},
        {"TestActions", TypeCategory::Component, {"onLevelCompleted", "onLevelFailed"}, {}},
    };
    for (const TypeCase& c : table) {
        const platform::core::TypeInfo* t = TypeRegistry::instance().find(c.name);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->category, c.category) << c.name;
        EXPECT_TRUE(t->create) << c.name;
        EXPECT_EQ(fieldNames(*t), c.fields) << c.name;
        // Looks up each listed operation by itself, so their order is free and an extra operation
        // on the type goes unnoticed, unlike an extra field.
        for (const auto& op : c.operations) EXPECT_NE(t->findOperation(op), nullptr) << c.name << "." << op;
    }
}

// Serves the scene, project and settings files of one test from memory.
class Files : public platform::core::AssetSource {
public:
    // Public so that tests can fill and edit the data directly. The load functions return copies,
    // so an edit reaches the engine at the next load, not in a description it already holds.
    platform::core::ProjectSettings project;
    std::map<std::string, platform::core::SceneDesc> scenes;
    std::map<std::string, platform::core::SettingsDesc> settings;

    platform::core::ProjectSettings loadProject() override { return project; }
    platform::core::SceneDesc loadScene(const std::string& name) override {
        // Without this check at() would throw std::out_of_range, which the tests' LoadError
        // handlers would not catch.
        if (!scenes.count(name)) throw platform::core::LoadError("no scene " + name);
        return scenes.at(name);
    }
    // There is no map behind templates or materials, so a scene in these tests that asks for
    // either fails with a LoadError.
    platform::core::ObjectTemplate loadTemplate(const std::string& name) override {
        throw platform::core::LoadError("no template " + name);
    }
    platform::core::SettingsDesc loadSettings(const std::string& name) override {
        if (!settings.count(name)) throw platform::core::LoadError("no settings " + name);
        return settings.at(name);
    }
    platform::core::Material loadMaterial(const std::string& name) override {
        throw platform::core::LoadError("no material " + name);
    }
};

// Id and name get the same text, so one word such as "hider" serves both for references in the
// data and for lookups in the running scene.
platform::core::ObjectDesc object(const std::string& id, std::vector<platform::core::ComponentDesc> components) {
    platform::core::ObjectDesc o;
    o.id = id;
    o.name = id;
    o.components = std::move(components);
    return o;
}

// `fields` must be valid JSON, as parse throws otherwise; the default is an object that sets no
// field.
platform::core::ComponentDesc component(const std::string& type, const char* fields = "{}") {
    platform::core::ComponentDesc c;
    c.type = type;
    c.fields = nlohmann::json::parse(fields);
    return c;
}

class KitSceneFile : public ::testing::Test {
protected:
    KitSceneFile() {
        // "*" holds the place of types the list does not name, such as DisableOnFail: after
        // AnalyticsManager and before the level managers.
        files->project.creationOrder = {"GameFlowActions", "SaveSystem", "AnalyticsManager", "*", "LevelManager",
                                        "Level2Manager", "Level3Manager", "LevelLoader", "LevelCanvasManager"};
        files->project.scenes = {"Level"};
        // The level indexes 4 and 5 differ from the list positions 0 and 1, so a value read back
        // tells which asset was chosen.
        files->settings["L1"] = {"L1", "LevelType1", nlohmann::json::parse(R"({"levelIndex": 4})"), {}, nullptr};
        files->settings["L2"] = {"L2", "LevelType1", nlohmann::json::parse(R"({"levelIndex": 5})"), {}, nullptr};
        // The clamp is written as the integer 3 on purpose of coverage: the load test reads it
        // back as the float 3.0.
        files->settings["Touch"] = {"Touch", "RunnerTouchConfig",
                                    nlohmann::json::parse(R"({"sensitivity": 1.5, "horizontalClampValue": 3})"), {}, nullptr};
    }
    // The objects in an order the creation-order list has to put right.
    void addLevelScene(const char* managerFields) {
        platform::core::SceneDesc scene;
        scene.name = "Level";
        // The manager's object comes first and the hub's last, the reverse of what the project
        // order asks for. "flow" has to remain the last entry, because the handler test reaches it
        // through objects.back().
        scene.objects = {
            object("lm", {component("LevelCreator"), component("LevelManager", managerFields)}),
            object("config", {component("GameConfigBehaviour", R"({"runnerTouchCfg": "@settings/Touch"})"),
                              component("SettingsManager")}),
            object("hider", {component("DisableOnFail")}),
            object("analytics", {component("AnalyticsManager")}),
            object("save", {component("SaveSystem")}),
            object("flow", {component("GameFlowActions", R"({"onLevelCompleted": []})")}),
        };
        files->scenes["Level"] = scene;
    }

    kit_test::TempDir dir;
    // Shared with the launch, which each test creates itself once its scene is in place; the
    // fixture holds no engine of its own.
    std::shared_ptr<Files> files = std::make_shared<Files>();
};

TEST_F(KitSceneFile, ALevelFlowSceneLoadsAndRunsInTheProjectsCreationOrder) {
    // "#lm/LevelCreator" names a component on an object of this scene, here the manager's own
    // object, and "@settings/L1" names a settings asset served from the map above.
    addLevelScene(R"({"levelCreator": "#lm/LevelCreator", "levelType": "LevelType_1",
                      "allLevels": ["@settings/L1", "@settings/L2"], "repeatLevels": ["@settings/L2"]})");
    kit_test::Launch launch(dir.path(), files);
    launch.engine.loadScene("Level");

    auto manager = Reusable::Managers::LevelManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->currentLevelType1Content);
    // The fresh folder holds no saved progress, so play starts at position 0 of allLevels: L1,
    // whose levelIndex is 4.
    EXPECT_EQ(manager->currentLevelType1Content->levelIndex, 4);
    EXPECT_EQ(manager->currentLevelType1Content.name(), "L1");
    // No frame has run yet, so this event was sent during loadScene. Fatal, because the next line
    // reads the first element.
    ASSERT_EQ(launch.analytics->events().size(), 1u); // the bridge was created before the manager
    EXPECT_EQ(launch.analytics->events()[0].event, "level_started");
    EXPECT_EQ(launch.engine.project().targetFrameRate, 300);
    EXPECT_FLOAT_EQ(Reusable::Singleton::GameConfigBehaviour::Instance()->runnerTouchCfg->sensitivity, 1.5f);
    EXPECT_FLOAT_EQ(Reusable::Singleton::GameConfigBehaviour::Instance()->runnerTouchCfg->horizontalClampValue, 3.0f);

    launch.frames(1);
    // One call on the hub has to reach two separate listeners: DisableOnFail, which switches its
    // object off, and the manager, which records the game over.
    Reusable::Actions::GameFlowActions::Instance()->LevelFailed();
    // The object is inactive by now, so the lookup has to be the one that includes inactive
    // objects.
    EXPECT_FALSE(launch.engine.scene().findIncludingInactive("hider")->activeSelf());
    EXPECT_TRUE(manager->gameOver);
}

TEST_F(KitSceneFile, ABadFieldValueIsRefusedWithItsPlace) {
    // The message must carry both the field and the rejected text, so that someone editing the
    // data can find the entry.
    addLevelScene(R"({"levelType": "LevelType_9"})");
    kit_test::Launch launch(dir.path(), files);
    try {
        launch.engine.loadScene("Level");
        // FAIL returns from the test instead of throwing, so the handler below does not see it.
        FAIL() << "the scene was accepted";
    } catch (const platform::core::LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("levelType"), std::string::npos) << message;
        EXPECT_NE(message.find("LevelType_9"), std::string::npos) << message;
    }
}

TEST_F(KitSceneFile, HandlersCannotBeWrittenIntoASceneFile) {
    addLevelScene("{}");
    // The reference points at an object the scene does contain, so it is not a dangling one. The
    // empty onLevelCompleted list that addLevelScene writes is accepted in the load test; this
    // replaces it with a list that has an entry. The edit has to precede loadScene, which receives
    // a copy.
    files->scenes["Level"].objects.back().components[0].fields = nlohmann::json::parse(R"({"onLevelStarted": ["#save"]})");
    kit_test::Launch launch(dir.path(), files);
    // Checks the exception's type alone; the wording of the message is left open here.
    EXPECT_THROW(launch.engine.loadScene("Level"), platform::core::LoadError);
}

} // namespace
