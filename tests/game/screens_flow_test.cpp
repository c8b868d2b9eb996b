// The screens wired from a data file as a level scene wires them: the first press on the touch
// area starts the level through the drag controller, the texts and the bar show the level, and
// after the win the victory panel's next button takes its press only once the panel has opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/panel_behaviour.h"
#include "kit/configs/boolean_list.h"
#include "kit/configs/string_list.h"
#include "kit/kit_fixture.h"
#include "kit/ui/progress_bar.h"
#include "platform/assets/file_asset_source.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "support/memory_asset_source.h"

namespace {

using nlohmann::json;
using platform::core::ObjectDesc;
using Reusable::Enumeration::LevelType;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::objectDesc;

// Takes the description by value and hands back the changed copy, so it can wrap an objectDesc or
// canvas call in place inside the scene list.
ObjectDesc inactive(ObjectDesc o) {
    o.active = false;
    return o;
}

// The id serves as the object's name too, so "#win" in the data and named("win") in a test reach
// the same canvas. Among the canvases, the higher sortOrder is hit first: win at 2 covers the
// touch area at 1.
ObjectDesc canvas(std::string id, int sortOrder, std::vector<ObjectDesc> children) {
    return objectDesc(id, id, {componentDesc("Canvas", {{"sortOrder", sortOrder}})}, std::move(children));
}

// A full-screen element.
json fill() { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

class ScreensFlowTest : public ::testing::Test {
protected:
    // The order matters: both scenes go into the source before the launch is made from it, and the
    // UI, the tweens and the settings assets are in place before "Level" is loaded, because its
    // descriptions refer to "@settings/L1", "@settings/Names" and "@settings/Flags".
    ScreensFlowTest() {
        source->project.scenes = {"Level", "Next"};
        // Takes the creation order from the shipped project, so this hand-made scene creates its
        // components in the same order as the game's own scenes do.
        source->project.creationOrder = platform::assets::FileAssetSource(SCENTSTACK_ASSETS_DIR).loadProject().creationOrder;
        source->addScene(makeScene("Next", {objectDesc("in", "InNext")}));
        source->addScene(makeScene("Level", level()));
        launch = std::make_unique<kit_test::Launch>(dir.path(), source);
        ui = &engine().addService<platform::ui::UiSystem>(engine());
        platform::tween::installTweenSystem(engine());
        kit_test::levelAsset(engine(), "L1", 0);
        auto names = std::make_shared<Reusable::Configs::StringList>();
        // The loader's lists hold one scene name and one flag, so the next button can lead to just
        // one place, the scene "Next" that the test looks for at its end.
        names->items = {"Next"};
        engine().assets().addSettings("Names", names);
        auto flags = std::make_shared<Reusable::Configs::BooleanList>();
        flags->items = {true};
        engine().assets().addSettings("Flags", flags);
        engine().loadScene("Level");
    }

    // Builds the whole level as data. "#id" points to an object, "#id/Type" to a component on it
    // and "@settings/name" to an asset added by the constructor; a press or click is wired as a
    // target plus the name of an operation. An id that changes here must change in each reference
    // to it. The objects wrapped in inactive() are the ones that the win or the failure has to
    // switch on. The shield's image has alpha 0, yet it still takes the pointer, which the hit
    // test relies on.
    static std::vector<ObjectDesc> level() {
        return {
            objectDesc("screens", "Screens",
                       {componentDesc("LevelCanvasManager", {{"inGameCanvas", "#inGame"},
                                                             {"levelStartCanvas", "#start"},
                                                             {"levelWinCanvasList", {"#win"}},
                                                             {"levelFailedCanvas", "#fail"},
                                                             {"particleInstantiateTransforms", {"#confetti"}}}),
                        componentDesc("LevelTextUI", {{"currentLevelTexts", {"#level/TextLabel"}},
                                                      {"nextLevelNumberOnlyTexts", {"#nextNumber/TextLabel"}}}),
                        componentDesc("ProgressBar", {{"slider", "#bar/Slider"},
                                                      {"nextLevelBgImage", "#nextBg/Image"},
                                                      {"barForegroundColor", {0.2, 0.8, 0.3, 1.0}}}),
                        componentDesc("TouchControlRunnerDrag")}),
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
            inactive(objectDesc("confetti", "Confetti")),
            canvas("start", 0, {objectDesc("hint", "Hint", {componentDesc("TextLabel", {{"text", "tap and hold to run"}})})}),
            canvas("inGame", 0,
                   {objectDesc("level", "LevelText", {componentDesc("TextLabel")}),
                    objectDesc("nextNumber", "NextNumber", {componentDesc("TextLabel")}),
                    objectDesc("bar", "Bar", {componentDesc("Slider")}),
                    objectDesc("nextBg", "NextBg", {componentDesc("Image")})}),
            canvas("touch", 1,
                   {objectDesc("area", "TouchArea",
                               {componentDesc("UiRect", fill()),
                                componentDesc("PointerArea", {{"onPointerDown", {{{"target", "#screens/TouchControlRunnerDrag"}, {"operation", "TouchDown"}}}},
                                                              {"onPointerUp", {{{"target", "#screens/TouchControlRunnerDrag"}, {"operation", "TouchUp"}}}}})})}),
            inactive(canvas("win", 2,
                            {objectDesc("shield", "Shield", {componentDesc("UiRect", fill()), componentDesc("Image", {{"color", {0, 0, 0, 0}}})}),
                             objectDesc("panel", "Panel",
                                        {componentDesc("UiRect", {{"sizeDelta", {600, 600}}}),
                                         componentDesc("Image", {{"color", {1, 1, 1, 0.9}}}),
                                         componentDesc("PanelBehaviour", {{"panel", "#panel/Image"}, {"NextBtn", "#next"}})},
                                        {objectDesc("next", "NextButton",
                                                    {componentDesc("UiRect", {{"sizeDelta", {300, 120}}}), componentDesc("Image"),
                                                     componentDesc("Button", {{"onClick", {{{"target", "#screens/LevelCanvasManager"}, {"operation", "LoadNextLevel"}}}}})})})})),
            inactive(canvas("fail", 2, {})),
        };
    }

    platform::core::Engine& engine() { return launch->engine; }
    // Looks among inactive objects as well, because the win canvas, the confetti and the next
    // button are asked for while they are switched off. The result is dereferenced unchecked, so
    // the name must exist in the loaded scene.
    platform::core::SceneObject& named(const char* name) { return *engine().scene().findIncludingInactive(name); }
    // A press and release at the screen's centre, through the input state and the UI.
    void tapCentre() {
        // The input state and the UI are told separately, and both need the press: one tap has to
        // look the same to code that polls the input and to elements that get pointer events. One
        // frame runs while the finger is down. None runs after the release, so a caller that waits
        // for its effect, such as the scene change, has to run the next frame itself.
        const glm::vec2 centre = glm::vec2(platform::core::kDefaultScreenSize) * 0.5f;
        launch->input->state().pointerDown(centre);
        ui->pointerDown(centre);
        launch->frames(1);
        launch->input->state().pointerUp(centre);
        ui->pointerUp(centre);
    }

    // Members are destroyed in reverse order, so the launch, made with the directory's path and
    // the source, goes before either of them. The source is built here rather than in the
    // constructor body because the body fills it first.
    kit_test::TempDir dir;
    std::shared_ptr<scentstack_test::MemoryAssetSource> source = std::make_shared<scentstack_test::MemoryAssetSource>();
    std::unique_ptr<kit_test::Launch> launch;
    // Refers to the service that the engine holds, so it is usable only while the launch lives.
    platform::ui::UiSystem* ui = nullptr;
};

TEST_F(ScreensFlowTest, FromTheStartCanvasThroughTheWinToTheNextLevel) {
    // The checks before any tap cover what loading alone must do: show the start canvas and fill
    // in the level texts, "Level 1" for the current level and the bare number 2 for the next.
    EXPECT_TRUE(named("start").activeSelf());
    EXPECT_EQ(named("LevelText").get<platform::ui::TextLabel>()->text, "Level 1");
    EXPECT_EQ(named("NextNumber").get<platform::ui::TextLabel>()->text, "2");

    launch->frames(16); // past the input block
    tapCentre();
    // The tap hits the touch area, whose onPointerDown runs TouchDown on the drag controller. That
    // one press must swap the canvases and mark the level as started.
    EXPECT_FALSE(named("start").activeSelf());
    EXPECT_TRUE(named("inGame").activeSelf());
    EXPECT_TRUE(Reusable::Managers::LevelManager::Instance()->levelStarted);

    // The slider is given 60 frames to reach the new progress, and the check is a lower bound, not
    // an exact value.
    named("Screens").get<Reusable::UI::ProgressBar>()->SetProgress(0.5f);
    launch->frames(60);
    EXPECT_GE(named("Bar").get<platform::ui::Slider>()->value(), 0.5f);

    // Raised through the hub as the game would raise it. The next-level image must take the bar's
    // foreground colour within this call, since no frame runs before the check.
    Reusable::Actions::GameFlowActions::Instance()->LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(named("NextBg").get<platform::ui::Image>()->color, (platform::core::Color{0.2f, 0.8f, 0.3f, 1.0f}));
    // These 120 frames have to end inside a window: late enough for the win canvas to be up, early
    // enough for its panel to be still opening with the button hidden. The 30 frames further down
    // then finish the opening. A change to the win delay or to the panel's timing means choosing
    // both counts again.
    launch->frames(120);
    // An assertion rather than an expectation, since the hit tests below mean nothing without the
    // win canvas.
    ASSERT_TRUE(named("win").activeSelf());
    EXPECT_TRUE(named("Confetti").activeSelf());
    EXPECT_FALSE(named("NextButton").activeSelf()); // the panel is opening

    const glm::vec2 centre = glm::vec2(platform::core::kDefaultScreenSize) * 0.5f;
    // The panel lets the pointer through while it opens: the screen's shield takes it, not the run.
    EXPECT_EQ(ui->hitTest(centre), named("Shield").get<platform::ui::Image>());
    launch->frames(30);
    ASSERT_TRUE(named("NextButton").activeSelf());
    // The same point that gave the shield now gives the button, which lies in front of both shield
    // and panel. Its click runs LoadNextLevel, and the scene's name proves the load.
    EXPECT_EQ(ui->hitTest(centre), named("NextButton").get<platform::ui::Button>());
    tapCentre();
    launch->frames(1);
    EXPECT_EQ(engine().scene().name(), "Next");
}

} // namespace
