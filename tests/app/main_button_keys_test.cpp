// Return and the controller's A button on an end screen, through the input phase: they press the
// victory screen's main button while it shows, and nothing once it is gone.
#include <gtest/gtest.h>

#include <memory>

#include "app/engine_setup.h"
#include "app/scripted_input.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace app_test {

// Counts the level flow's "next level" calls.
class NextLevelCounter : public platform::core::Behaviour {
    SCENTSTACK_TYPE(NextLevelCounter)

public:
    int calls = 0;
    void LoadNextLevel() { ++calls; }
    static void describe(platform::core::TypeBuilder<NextLevelCounter>& t) {
        t.op("LoadNextLevel", &NextLevelCounter::LoadNextLevel);
    }
};

} // namespace app_test

SCENTSTACK_REGISTER(app_test::NextLevelCounter, platform::core::Behaviour, "AppTestNextLevelCounter")

namespace app_test {
namespace {

using namespace platform;

TEST(MainButtonKeys, ReturnAndTheAButtonPressTheVictoryScreensMainButton) {
    test_support::TempDir dir("mainbutton");
    auto engine = app::makeEngine({{}, dir.path(), 1});
    engine->log().setEcho(false);
    auto& input = engine->service<input::InputService>();
    input.state().setScreenSize(540, 960);
    app::ScriptedInput scripted(input, engine->findService<ui::UiSystem>(),
                                input::InputScript::parse("5 key Return\n10 paddown A\n12 padup A\n20 key Return\n21 pad A\n", "keys.input"));
    engine->addStageRunner(core::FrameStage::Input, scripted);
    core::Scene& scene = engine->loadEmptyScene("Screens");
    auto& counter = scene.createObject("LevelFlow").add<NextLevelCounter>();

    // The victory screen: a shield over the whole screen, a panel, its "next" button.
    auto& win = scene.createObject("WinCanvas");
    win.add<ui::Canvas>().sortOrder = 2;
    auto& shield = scene.createObject("Shield", &win);
    auto& shieldRect = shield.add<ui::UiRect>();
    shieldRect.anchorMin = {0, 0};
    shieldRect.anchorMax = {1, 1};
    shieldRect.sizeDelta = {0, 0};
    shield.add<ui::Image>().color = {0, 0, 0, 0};
    auto& next = scene.createObject("NextButton", &win);
    next.add<ui::UiRect>().sizeDelta = {360, 140};
    next.add<ui::Image>();
    auto& button = next.add<ui::Button>();
    button.mainButton = true;
    button.onClick.push_back({core::Ref<core::Component>(&counter), "LoadNextLevel"});

    for (int i = 0; i < 15; ++i) engine->runFixedFrame(60.0);
    // The button sits where a held A button would put the finger: the hold is no second press.
    EXPECT_EQ(counter.calls, 2);
    win.setActive(false);
    for (int i = 0; i < 10; ++i) engine->runFixedFrame(60.0);
    EXPECT_EQ(counter.calls, 2) << "no screen, no main button";
}

} // namespace
} // namespace app_test
