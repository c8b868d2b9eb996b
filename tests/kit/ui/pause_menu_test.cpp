// The pause menu: which keys and buttons pause and resume, the panel following every pause, a
// pause offered only while the pause button shows, a lost focus, restarting, and opening the
// settings panel it finds in the scene.
#include <gmock/gmock.h>

#include <functional>

#include "kit/ui/pause_menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input_service.h"
#include "platform/ui/canvas.h"

namespace kit_test {

// Stands in for the settings screen: counts its openings.
class StandInSettings : public platform::core::Behaviour {
    SCENTSTACK_TYPE(StandInSettings)

public:
    int opened = 0;
    void Open() { ++opened; }
    static void describe(platform::core::TypeBuilder<StandInSettings>& t) { t.op("Open", &StandInSettings::Open); }
};

} // namespace kit_test

SCENTSTACK_REGISTER(kit_test::StandInSettings, platform::core::Behaviour, "PauseMenuTestSettings")

namespace kit_test {
namespace {

using platform::input::InputState;
using platform::input::KeyCode;
using platform::input::PadButton;
using Reusable::UI::PauseMenu;

class PauseMenuTest : public ::testing::Test {
protected:
    PauseMenuTest() {
        engine.log().setEcho(false);
        auto& canvas = engine.scene().createObject("PauseCanvas");
        canvas.add<platform::ui::Canvas>();
        button = &engine.scene().createObject("PauseButton", &canvas);
        panel = &engine.scene().createObject("PausePanel", &canvas);
        panel->setActive(false);
        menu = &canvas.add<PauseMenu>();
        menu->pauseButton = button;
        menu->pausePanel = panel;
        menu->settingsPanelType = "PauseMenuTestSettings";
        frame();
    }
    // One frame with the events of `feed`.
    void frame(const std::function<void(InputState&)>& feed = {}) {
        state().beginFrame();
        if (feed) feed(state());
        engine.runFrame(1.0f / 60.0f);
    }
    InputState& state() { return input.state(); }

    platform::core::Engine engine;
    platform::input::InputService& input = engine.addService<platform::input::InputService>();
    platform::core::SceneObject* button = nullptr;
    platform::core::SceneObject* panel = nullptr;
    PauseMenu* menu = nullptr;
};

struct ToggleCase {
    const char* name;
    void (*press)(InputState&);
};

class PauseToggles : public PauseMenuTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(PauseToggles, PausesWithThePanelAndResumesOnTheNextPress) {
    frame(GetParam().press);
    EXPECT_TRUE(engine.pauseRequested()) << GetParam().name;
    EXPECT_TRUE(panel->activeSelf());
    frame();
    EXPECT_TRUE(engine.paused());
    frame(GetParam().press); // the menu runs on while paused: it is UI
    EXPECT_FALSE(engine.pauseRequested());
    EXPECT_FALSE(panel->activeSelf());
    frame();
    EXPECT_FALSE(engine.paused());
}

INSTANTIATE_TEST_SUITE_P(
    PauseMenu, PauseToggles,
    ::testing::Values(ToggleCase{"P", [](InputState& s) { s.keyDown(KeyCode::P); s.keyUp(KeyCode::P); }},
                      ToggleCase{"Escape", [](InputState& s) { s.keyDown(KeyCode::Escape); s.keyUp(KeyCode::Escape); }},
                      ToggleCase{"Start", [](InputState& s) { s.padDown(PadButton::Start); s.padUp(PadButton::Start); }}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.index == 0 ? "P" : info.index == 1 ? "Escape" : "Start"); });

TEST_F(PauseMenuTest, ALostFocusPausesAndNeverResumes) {
    frame([](InputState& s) { s.focusLost(); });
    EXPECT_TRUE(engine.pauseRequested());
    frame([](InputState& s) { s.focusLost(); });
    EXPECT_TRUE(engine.pauseRequested());
}

TEST_F(PauseMenuTest, NoPauseIsOfferedWhileThePauseButtonIsHidden) {
    button->setActive(false); // the end screens
    frame([](InputState& s) { s.keyDown(KeyCode::P); });
    frame([](InputState& s) { s.focusLost(); });
    menu->Pause();
    EXPECT_FALSE(engine.pauseRequested());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PauseMenuTest, ThePanelFollowsAPauseFromElsewhere) {
    engine.setPaused(true); // as the runner or another screen may
    frame();
    EXPECT_TRUE(panel->activeSelf());
    menu->Resume();
    EXPECT_FALSE(panel->activeSelf());
    frame();
    EXPECT_FALSE(engine.paused());
}

TEST_F(PauseMenuTest, RestartResumesAndLoadsTheSceneAgain) {
    menu->Pause();
    frame();
    menu->Restart();
    EXPECT_FALSE(engine.pauseRequested());
    // A scene made in code has no file: nothing to load, and the log says so.
    bool warned = false;
    for (const auto& line : engine.log().lines()) warned |= line.text.find("no file to restart from") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(PauseMenuTest, SettingsOpenTheScenesSettingsPanelEvenOnAnInactiveCanvas) {
    menu->OpenSettings();
    bool warned = false;
    for (const auto& line : engine.log().lines()) warned |= line.text.find("no PauseMenuTestSettings") != std::string::npos;
    EXPECT_TRUE(warned);

    auto& settingsCanvas = engine.scene().createObject("SettingsCanvas");
    auto& settings = settingsCanvas.add<StandInSettings>();
    settingsCanvas.setActive(false);
    menu->OpenSettings();
    EXPECT_EQ(settings.opened, 1);
}

} // namespace
} // namespace kit_test
