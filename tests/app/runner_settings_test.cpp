// The settings canvas of the shipped game scene: its button opens the panel from the start screen
// without starting the run, each switch there shows and stores its state, and the button hides
// once the run starts.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "game/game_manager.h"
#include "kit/managers/level_manager.h"
#include "kit/ui/settings_panel.h"
#include "platform/audio/audio_service.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/services/display_options.h"
#include "platform/services/haptics_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

// Simulated seconds in one frame: the 21 frames that two of the tests start with come to 0.35 s.
constexpr float kStep = 1.0f / 60;

// Each test gets its own engine on the Runner scene, over a temporary folder that holds the saved
// settings. Input is sent by hand: a press goes both to the input state and to the UI system, and
// frames are run after it. The tests then compare the labels, the services and the file on disk.
class RunnerSettingsTest : public ::testing::Test {
protected:
    RunnerSettingsTest() : dir("settings-canvas") {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // an engine is made on the same folder.
        std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }\n";
        engine = app::makeEngine({{}, dir.path(), 1});
        engine->log().setEcho(false);
        ui = &engine->service<platform::ui::UiSystem>();
        input = &engine->service<platform::input::InputService>();
        engine->loadScene("Runner");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kStep);
    }
    // Finds inactive objects too, so a test can ask for SettingsPanel while it is closed.
    platform::core::SceneObject& named(const char* name) {
        auto o = engine->scene().findIncludingInactive(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    glm::vec2 centreOf(const char* name) {
        // Layout comes first, so the rect read below matches the current screen size.
        ui->layout(ui->screenSize());
        return named(name).get<platform::ui::UiRect>()->screenRect().center();
    }
    // A press and release on the element `name`, which must be the one a press there reaches.
    void tap(const char* name) {
        const glm::vec2 at = centreOf(name);
        // A failed ASSERT leaves only tap: no press is sent, and the calling test goes on with its
        // next line.
        ASSERT_EQ(ui->hitTest(at), named(name).get<platform::ui::Button>()) << name;
        input->state().pointerDown(at);
        ui->pointerDown(at);
        // Runs a frame with the finger held, which is when a press that got through to the touch
        // area would start the run.
        frames(1);
        input->state().pointerUp(at);
        ui->pointerUp(at);
        frames(1);
    }
    std::string label(const char* name) { return named(name).get<platform::ui::TextLabel>()->text; }
    bool runStarted() {
        // Either flag counts as started, so expecting false demands that both managers are still
        // waiting.
        return named("GameManager").get<GameManager>()->game_Started || Reusable::Managers::LevelManager::Instance()->levelStarted;
    }
    // Reads the file anew on each call, so it shows what has reached the disk while the engine is
    // still running.
    nlohmann::json stored() {
        nlohmann::json j;
        std::ifstream(dir.path() / "settings.json") >> j;
        return j;
    }

    // Declared before the engine and so destroyed after it: the folder outlives the engine that
    // uses it.
    test_support::TempDir dir;
    std::unique_ptr<platform::core::Engine> engine;
    // Points into the current engine, as input does; both must be fetched again when the engine is
    // replaced.
    platform::ui::UiSystem* ui = nullptr;
    platform::input::InputService* input = nullptr;
};

TEST_F(RunnerSettingsTest, TheButtonOpensThePanelAboveEverythingAndTheRunDoesNotStart) {
    frames(21); // past the touch controllers' input block
    EXPECT_EQ(named("SettingsCanvas").get<platform::ui::Canvas>()->sortOrder, 3);
    EXPECT_TRUE(named("OpenSettingsButton").activeInHierarchy()) << "shown on the start screen";
    EXPECT_FALSE(named("SettingsPanel").activeInHierarchy());

    tap("OpenSettingsButton");
    EXPECT_TRUE(named("SettingsPanel").activeInHierarchy());
    EXPECT_FALSE(runStarted()) << "the press on the button reached the touch area";
    EXPECT_EQ(label("SoundToggleLabel"), "sound: on");

    // While open, the panel covers the touch area.
    const glm::vec2 corner{4.0f, 4.0f};
    EXPECT_NE(ui->hitTest(corner), nullptr);
    EXPECT_NE(ui->hitTest(corner)->object().name(), "TouchArea");

    // The music switch is left alone, so its label must still read on after the other three are
    // pressed.
    tap("SoundToggle");
    tap("VibrationToggle");
    tap("OutlineToggle");
    EXPECT_EQ(label("SoundToggleLabel"), "sound: off");
    EXPECT_EQ(label("MusicToggleLabel"), "music: on");
    EXPECT_EQ(label("VibrationToggleLabel"), "vibration: off");
    EXPECT_EQ(label("OutlineToggleLabel"), "outline: off");
    EXPECT_FALSE(engine->service<platform::audio::AudioService>().soundEnabled());
    EXPECT_FALSE(engine->service<platform::services::HapticsService>().enabled());
    EXPECT_FALSE(engine->service<platform::services::DisplayOptions>().outline());
    const nlohmann::json s = stored();
    // The switches are stored as numbers; a JSON false would not compare equal to 0.
    EXPECT_EQ(s["SOUND_ON"], 0);
    EXPECT_EQ(s["VIBRATION_ON"], 0);
    EXPECT_EQ(s["OUTLINE_ON"], 0);
    EXPECT_EQ(s["CURRENT_LEVEL"], 1) << "the progress beside them is kept";

    tap("SettingsCloseButton");
    EXPECT_FALSE(named("SettingsPanel").activeInHierarchy());
    EXPECT_FALSE(runStarted());
}

TEST_F(RunnerSettingsTest, TheButtonHidesWhenTheRunStarts) {
    frames(21);
    const glm::vec2 middle = glm::vec2(ui->screenSize()) * 0.5f;
    // tap would fail here, since it expects a Button under the finger. The press is held until
    // after the checks, so the settings button must hide while the finger is still down.
    input->state().pointerDown(middle);
    ui->pointerDown(middle);
    frames(2);
    ASSERT_TRUE(runStarted());
    EXPECT_FALSE(named("OpenSettingsButton").activeInHierarchy());
    input->state().pointerUp(middle);
    ui->pointerUp(middle);
    frames(1);
}

TEST_F(RunnerSettingsTest, ThePanelShowsTheStoredStateOfTheNextLaunch) {
    frames(2);
    // Called by name on the component, with the panel never opened.
    EXPECT_TRUE(engine->callOperation(*named("SettingsCanvas").get<Reusable::UI::SettingsPanel>(), "ToggleMusic"));
    engine->quit();
    // The new engine is built on the same folder before the assignment destroys the old one, which
    // is why quit() comes first.
    engine = app::makeEngine({{}, dir.path(), 1});
    engine->log().setEcho(false);
    ui = &engine->service<platform::ui::UiSystem>();
    input = &engine->service<platform::input::InputService>();
    engine->loadScene("Runner");
    frames(2);
    EXPECT_EQ(label("MusicToggleLabel"), "music: off");
    // Zero volume shows that the stored switch reaches the audio service, not just the label.
    EXPECT_FLOAT_EQ(engine->service<platform::audio::AudioService>().musicVolume(), 0.0f);
}

} // namespace
