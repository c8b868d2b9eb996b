// The main button that Return and the controller's A button press: the topmost one a player can
// see and reach; none when it is covered, switched off or not interactable. And the press a
// pause lifts.
#include <gmock/gmock.h>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MainButtonTest : public UiTest {
protected:
    Button& mainButton(const std::string& name, SceneObject& parent, const char* operation, glm::vec2 centre = {540, 400}) {
        Button& b = button(name, parent, centre, {300, 120}, operation);
        b.mainButton = true;
        return b;
    }
};

TEST_F(MainButtonTest, TheTopmostMainButtonInReachIsClicked) {
    SceneObject& screen = canvas("Victory", 2);
    button("Share", screen, {540, 800}, {300, 120}, "Other"); // on top in its canvas, but no main button
    Button& next = mainButton("Next", screen, "Clicked");
    EXPECT_EQ(ui.pressMainButton(), &next);
    EXPECT_THAT(recorder.calls, ElementsAre("Clicked"));

    // A canvas above with a main button of its own takes it.
    SceneObject& pause = canvas("Pause", 3);
    Button& resume = mainButton("Resume", pause, "Other", {540, 1400});
    EXPECT_EQ(ui.pressMainButton(), &resume);
    EXPECT_THAT(recorder.calls, ElementsAre("Clicked", "Other"));
}

struct HiddenCase {
    const char* name;
    void (*hide)(Button& button, SceneObject& cover);
};

class HiddenMainButton : public MainButtonTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenMainButton, IsNotClicked) {
    SceneObject& screen = canvas("Victory", 2);
    Button& next = mainButton("Next", screen, "Clicked");
    SceneObject& coverCanvas = canvas("Cover", 5);
    SceneObject& cover = fill("Shield", coverCanvas).object();
    cover.setActive(false);
    GetParam().hide(next, cover);
    EXPECT_EQ(ui.pressMainButton(), nullptr) << GetParam().name;
    EXPECT_THAT(recorder.calls, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MainButton, HiddenMainButton,
    ::testing::Values(HiddenCase{"covered by a shield", [](Button&, SceneObject& cover) {
                          cover.add<Image>();
                          cover.setActive(true);
                      }},
                      HiddenCase{"switched off", [](Button& b, SceneObject&) { b.object().setActive(false); }},
                      HiddenCase{"not interactable", [](Button& b, SceneObject&) { b.interactable = false; }},
                      HiddenCase{"its image lets the pointer through", [](Button& b, SceneObject&) {
                          b.object().get<Image>()->raycastTarget = false;
                      }}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(MainButtonTest, APauseLiftsTheOpenPressWithoutAClick) {
    SceneObject& screen = canvas("Screen", 1);
    pointerArea("Touch", screen);
    ui.pointerDown(px(540, 960));
    engine.setPaused(true);
    EXPECT_THAT(recorder.calls, ElementsAre("TouchDown", "TouchUp"));
    EXPECT_FALSE(ui.pressed().valid());
    ui.pointerUp(px(540, 960)); // the finger's own release finds nothing open
    engine.setPaused(false);
    EXPECT_THAT(recorder.calls, ElementsAre("TouchDown", "TouchUp"));
}

} // namespace
} // namespace ui_test
