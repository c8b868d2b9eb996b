// Common ground of the game's tests: the engine as the runner assembles it (every service and
// stage) over a fresh data folder, a level-flow scene with the run controller and its player,
// level objects and input camera, and a finger driven the way the screen's touch area drives it.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/engine_setup.h"
#include "game/game_manager.h"
#include "kit/actions/game_flow_actions.h"
#include "kit/configs/level_type1.h"
#include "kit/managers/level_creator.h"
#include "kit/managers/level_manager.h"
#include "kit/save/save_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input_service.h"
#include "platform/scene/camera.h"
#include "platform/tween/tween_system.h"

namespace game_test {

inline constexpr float kStep = 1.0f / 60.0f;
// The portrait screen, and an orthographic input camera that sees 3 world units across it.
inline constexpr int kScreenWidth = platform::core::kDefaultScreenSize.x;
inline constexpr int kScreenHeight = platform::core::kDefaultScreenSize.y;
inline constexpr float kInputViewWidth = 3.0f;
inline constexpr float kInputOrthographicSize = kInputViewWidth * kScreenHeight / kScreenWidth / 2.0f;

// A folder of its own for one test, removed with it.
class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("game") {}
};

// What buildRun puts in the scene.
struct RunSetup {
    int levelIndex = 1;        // the level content's levelIndex (1 leaves the player where it is put)
    int levelObjects = 2;      // entries of levelList
    glm::vec3 playerStart{5.0f, 0.0f, 0.0f};
    glm::vec3 perfumeStart{5.0f, 0.0f, 3.0f};
};

struct RunScene {
    Reusable::Save::SaveSystem* save = nullptr;
    Reusable::Managers::LevelManager* manager = nullptr;
    platform::core::SceneObject* player = nullptr;
    platform::core::SceneObject* perfume = nullptr;
    platform::core::SceneObject* panel = nullptr;
    platform::scene::Camera* inputCamera = nullptr;
    std::vector<platform::core::SceneObject*> levels;
    GameManager* gm = nullptr;
};

class GameTest : public ::testing::Test {
protected:
    GameTest() : m_engine(app::makeEngine({{}, dir.path(), 1})) {
        m_engine->log().setEcho(false);
        input().setScreenSize(kScreenWidth, kScreenHeight);
    }

    platform::core::Engine& engine() { return *m_engine; }
    platform::input::InputState& input() { return m_engine->service<platform::input::InputService>().state(); }

    // A fresh scene with the level flow (GameFlowActions, SaveSystem, LevelManager choosing one
    // LevelType1 of `setup.levelIndex`) and a GameManager on "GameManager" with its player, first
    // bottle, in-game panel, level objects (switched off) and input camera. No hook of the run
    // controller has run yet; the first frame runs its onStart.
    RunScene buildRun(const RunSetup& setup = {}) {
        platform::core::Scene& s = engine().loadEmptyScene("Run");
        RunScene r;
        s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
        r.save = &s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();

        r.player = &s.createObject("Player_Hand");
        r.player->setTag("Player");
        r.player->transform().setPosition(setup.playerStart);
        r.perfume = &s.createObject("Perfume");
        r.perfume->transform().setPosition(setup.perfumeStart);
        r.panel = &s.createObject("InGamePanel");
        for (int i = 0; i < setup.levelObjects; ++i) {
            auto& level = s.createObject("Level" + std::to_string(i));
            level.setActive(false);
            r.levels.push_back(&level);
        }
        auto& camObject = s.createObject("OrtoCam");
        camObject.transform().setPosition({0.0f, 10.0f, -10.0f});
        r.inputCamera = &camObject.add<platform::scene::Camera>();
        r.inputCamera->orthographic = true;
        r.inputCamera->orthographicSize = kInputOrthographicSize;

        auto& gmObject = s.createObject("GameManager");
        r.gm = &gmObject.add<GameManager>();
        r.gm->Player = r.player;
        r.gm->first_perfume = r.perfume;
        r.gm->inGamePanel = r.panel;
        r.gm->OrtoCam = platform::core::Ref<platform::scene::Camera>(r.inputCamera);
        for (auto* level : r.levels) r.gm->levelList.emplace_back(level);

        // The manager reads its lists at creation, so they are set before it is attached, as the
        // scene builder would set them.
        auto content = std::make_shared<Reusable::Configs::LevelType1>();
        content->levelIndex = setup.levelIndex;
        engine().assets().addSettings("TestLevel", content);
        auto& managerObject = s.createObject("LevelManager");
        auto& creator = managerObject.add<Reusable::Managers::LevelCreator>();
        auto owned = std::make_unique<Reusable::Managers::LevelManager>();
        owned->levelCreator = platform::core::Ref<Reusable::Managers::LevelCreator>(&creator);
        owned->allLevels = {platform::core::AssetRef<Reusable::Configs::LevelType1>(content, "TestLevel")};
        r.manager = static_cast<Reusable::Managers::LevelManager*>(&managerObject.attach(std::move(owned)));
        return r;
    }

    void frames(int count = 1, float step = kStep) {
        for (int i = 0; i < count; ++i) {
            input().beginFrame();
            engine().runFrame(step);
        }
    }

    // The finger goes down at screen x `px` (mid-height) and the touch area calls TouchDown, as
    // the input phase does, before the next frame.
    void press(GameManager& gm, float px) {
        input().beginFrame();
        input().pointerDown({px, kScreenHeight / 2.0f});
        gm.TouchDown();
    }
    // One frame in which the held finger has moved to screen x `px`.
    void dragTo(float px) {
        input().beginFrame();
        input().pointerMove({px, kScreenHeight / 2.0f});
        engine().runFrame(kStep);
    }
    void release(GameManager& gm) {
        input().beginFrame();
        input().pointerUp(input().pointerPosition());
        gm.TouchUp();
    }

    int logCount(std::string_view fragment) const {
        int n = 0;
        for (const auto& line : m_engine->log().lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    TempDir dir;

private:
    std::unique_ptr<platform::core::Engine> m_engine;
};

} // namespace game_test
