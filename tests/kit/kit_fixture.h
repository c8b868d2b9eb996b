// Common ground of the kit's tests: a fresh data folder, an engine with the services the kit
// reaches (stored settings, input, haptics, analytics), level-content assets made in code, and a
// level-flow scene built in the order the project's creation-order list gives it.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "kit/actions/game_flow_actions.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/configs/level_type1.h"
#include "kit/managers/level_creator.h"
#include "kit/managers/level_manager.h"
#include "kit/save/save_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/recording_haptic_backend.h"
#include "platform/storage/settings_service.h"

namespace kit_test {

inline constexpr float kStep = 1.0f / 60.0f;

// A folder of its own for one test, removed with it.
class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("kit") {}
};

// One launch of the game: an engine over `folder` with every service the kit uses.
struct Launch {
    explicit Launch(const std::filesystem::path& folder, std::shared_ptr<platform::core::AssetSource> source = nullptr)
        : engine(std::move(source)) {
        engine.log().setEcho(false);
        settings = &engine.addService<platform::storage::SettingsService>(folder, engine.log());
        input = &engine.addService<platform::input::InputService>();
        auto backend = std::make_unique<platform::services::RecordingHapticBackend>();
        haptics = backend.get();
        engine.addService<platform::services::HapticsService>(std::move(backend), engine.time());
        analytics = &engine.addService<platform::services::AnalyticsService>(folder, engine.log(), engine.time());
    }

    platform::storage::StoredSettings& stored() { return settings->settings(); }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.runFrame(kStep);
    }
    // One frame in which `key` goes down.
    void pressKey(platform::input::KeyCode key) {
        input->state().beginFrame();
        input->state().keyDown(key);
        engine.runFrame(kStep);
        input->state().beginFrame();
        input->state().keyUp(key);
    }
    int logCount(std::string_view fragment) {
        int n = 0;
        for (const auto& line : engine.log().lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    platform::core::Engine engine;
    platform::storage::SettingsService* settings;
    platform::input::InputService* input;
    platform::services::RecordingHapticBackend* haptics;
    platform::services::AnalyticsService* analytics;
};

using LevelAsset = platform::core::AssetRef<Reusable::Configs::LevelType1>;

// A level-content entry registered as `name` in the engine's assets.
inline LevelAsset levelAsset(platform::core::Engine& engine, const std::string& name, int levelIndex) {
    auto a = std::make_shared<Reusable::Configs::LevelType1>();
    a->levelIndex = levelIndex;
    engine.assets().addSettings(name, a);
    return LevelAsset(a, name);
}

// `count` entries whose levelIndex is `base` + position, so a chosen entry tells where it came from.
inline std::vector<LevelAsset> levelAssets(platform::core::Engine& engine, const std::string& prefix, int count,
                                           int base) {
    std::vector<LevelAsset> list;
    for (int i = 0; i < count; ++i) list.push_back(levelAsset(engine, prefix + std::to_string(i), base + i));
    return list;
}

// The level flow of one scene, in the project's creation order; `between` adds the behaviours
// that the list places after AnalyticsManager and before the level managers.
struct Flow {
    Reusable::Actions::GameFlowActions* hub = nullptr;
    Reusable::Save::SaveSystem* save = nullptr;
    Reusable::Analytics::AnalyticsManager* analytics = nullptr;
    Reusable::Managers::LevelManager* manager = nullptr;
};

struct FlowSetup {
    bool analytics = true;
    std::vector<LevelAsset> allLevels;
    std::vector<LevelAsset> repeatLevels;
    Reusable::Enumeration::LevelType levelType = Reusable::Enumeration::LevelType::LevelType_1;
    bool testMode = false;
    LevelAsset levelType1ToTest;
};

inline FlowSetup withoutAnalytics() {
    FlowSetup s;
    s.analytics = false;
    return s;
}

template <class Between>
Flow buildFlow(platform::core::Engine& engine, const FlowSetup& setup, Between&& between) {
    platform::core::Scene& s = engine.loadEmptyScene("Level");
    Flow f;
    f.hub = &s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
    f.save = &s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();
    if (setup.analytics) f.analytics = &s.createObject("Analytics").add<Reusable::Analytics::AnalyticsManager>();
    between(s);
    platform::core::SceneObject& m = s.createObject("LevelManager");
    auto& creator = m.add<Reusable::Managers::LevelCreator>();
    // The manager's fields are set before its hooks run, as the scene builder would set them.
    auto owned = std::make_unique<Reusable::Managers::LevelManager>();
    owned->levelCreator = platform::core::Ref<Reusable::Managers::LevelCreator>(&creator);
    owned->allLevels = setup.allLevels;
    owned->repeatLevels = setup.repeatLevels;
    owned->levelType = setup.levelType;
    owned->testMode = setup.testMode;
    owned->levelType1ToTest = setup.levelType1ToTest;
    f.manager = static_cast<Reusable::Managers::LevelManager*>(&m.attach(std::move(owned)));
    return f;
}

inline Flow buildFlow(platform::core::Engine& engine, const FlowSetup& setup) {
    return buildFlow(engine, setup, [](platform::core::Scene&) {});
}

// A test fixture holding one launch in a fresh folder.
class KitTest : public ::testing::Test {
protected:
    KitTest() : launch(std::make_unique<Launch>(dir.path())) {}

    platform::core::Engine& engine() { return launch->engine; }
    // Quits the running launch and starts the next one over the same folder.
    void relaunch() {
        launch->engine.quit();
        launch.reset();
        launch = std::make_unique<Launch>(dir.path());
    }

    TempDir dir;
    std::unique_ptr<Launch> launch;
};

} // namespace kit_test
