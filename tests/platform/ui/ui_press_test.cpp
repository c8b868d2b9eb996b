/*
 * Drives UiSystem with pointerDown and pointerUp and checks which bound operations run. A press is
 * remembered until its release: a button clicks if the release is over it again, while a pointer
 * area gets its release wherever the pointer ends up. The bindings call the shared recorder, so
 * its list of calls shows both what ran and in which order. Other tests disable, destroy or move
 * elements during a press, or replace the scene, and check the warnings and the state dump.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using Calls = std::vector<std::string>;

// Starts each test with a canvas-wide touch area and two buttons above it, so a press that slips
// through a button would show up as "TouchDown".
class UiPressTest : public UiTest {
protected:
    UiPressTest() {
        SceneObject& c = canvas("Canvas");
        // The area must be created before the buttons: later siblings lie on top, and the reverse
        // order would let it cover them.
        area = &pointerArea("TouchArea", c);
        play = &button("Play", c, {540, 960}, {400, 200});
        other = &button("Other", c, {540, 400}, {400, 200}, "Other");
    }

    // These points are screen pixels, half the reference units used above: Play's centre (540,
    // 960) is (270, 480). kOnArea lies outside both buttons.
    static constexpr glm::vec2 kOnPlay{270, 480};
    static constexpr glm::vec2 kOnOther{270, 200};
    static constexpr glm::vec2 kOnArea{100, 800};

    // Borrowed pointers to components in the scene; a test that destroys one of these objects must
    // not use its pointer afterwards.
    PointerArea* area = nullptr;
    Button* play = nullptr;
    Button* other = nullptr;
};

TEST_F(UiPressTest, AButtonClicksWhenThePressIsReleasedOverIt) {
    ui.pointerDown(kOnPlay);
    EXPECT_TRUE(recorder.calls.empty()) << "nothing clicks on the press";
    EXPECT_EQ(ui.pressed().get(), &play->object());
    // Still inside Play, which covers pixels 170 to 370 by 430 to 530, so the release need not hit
    // the pressed point exactly.
    ui.pointerUp(kOnPlay + glm::vec2(30, -20));
    EXPECT_EQ(recorder.calls, Calls{"Clicked"});
    EXPECT_FALSE(ui.pressed().valid());

    ui.pointerUp(kOnPlay);
    EXPECT_EQ(recorder.calls, Calls{"Clicked"}) << "a release without a press does nothing";
}

TEST_F(UiPressTest, AReleaseAwayFromThePressedButtonClicksNothing) {
    const struct {
        const char* what;
        glm::vec2 release;
    } cases[] = {{"over the touch area", kOnArea}, {"over another button", kOnOther}, {"off the screen", {-50, -50}}};
    // The first case also shows that a touch area gets no release for a press it did not receive.
    for (const auto& c : cases) {
        recorder.calls.clear();
        ui.pointerDown(kOnPlay);
        ui.pointerUp(c.release);
        EXPECT_TRUE(recorder.calls.empty()) << c.what;
    }
    recorder.calls.clear();
    ui.pointerDown(kOnArea);
    ui.pointerUp(kOnPlay);
    EXPECT_EQ(recorder.calls, (Calls{"TouchDown", "TouchUp"})) << "a press that began elsewhere does not click";
}

TEST_F(UiPressTest, ThePressedPointerAreaGetsItsReleaseWhereverThePointerIs) {
    ui.pointerDown(kOnArea);
    EXPECT_EQ(recorder.calls, Calls{"TouchDown"});
    ui.pointerUp(kOnPlay);
    EXPECT_EQ(recorder.calls, (Calls{"TouchDown", "TouchUp"})) << "released over a button that lies on top";

    recorder.calls.clear();
    ui.pointerDown(kOnPlay);
    ui.pointerUp(kOnArea);
    EXPECT_TRUE(recorder.calls.empty()) << "an area that did not get the press gets no release";
}

TEST_F(UiPressTest, AnAreaSwitchedOffDuringThePressGetsNoRelease) {
    ui.pointerDown(kOnArea);
    // The area is still the pressed element here, so whether it is enabled has to be checked again
    // at the release.
    area->setEnabled(false);
    ui.pointerUp(kOnArea);
    EXPECT_EQ(recorder.calls, Calls{"TouchDown"});

    area->setEnabled(true);
    recorder.calls.clear();
    ui.pointerDown(kOnArea);
    // The open press now refers to a destroyed object, and the release must notice that instead of
    // calling into it.
    engine.destroy(area->object());
    ui.pointerUp(kOnArea);
    EXPECT_EQ(recorder.calls, Calls{"TouchDown"}) << "destroyed while pressed";
}

TEST_F(UiPressTest, AButtonThatIsNotInteractableTakesThePressButNeverClicks) {
    play->interactable = false;
    // A button that cannot be used still stops the press; otherwise the area under it would record
    // "TouchDown" and "TouchUp".
    ui.pointerDown(kOnPlay);
    ui.pointerUp(kOnPlay);
    EXPECT_TRUE(recorder.calls.empty()) << "neither a click nor the touch area below";
    play->interactable = true;
    ui.pointerDown(kOnPlay);
    ui.pointerUp(kOnPlay);
    EXPECT_EQ(recorder.calls, Calls{"Clicked"});
}

TEST_F(UiPressTest, APressWhileAnotherIsHeldReleasesTheFirst) {
    ui.pointerDown(kOnArea);
    // The second press has to close the first one itself, as no pointerUp came in between;
    // "TouchUp" is recorded before Play is released.
    ui.pointerDown(kOnPlay);
    EXPECT_EQ(recorder.calls, (Calls{"TouchDown", "TouchUp"}));
    ui.pointerUp(kOnPlay);
    EXPECT_EQ(recorder.calls, (Calls{"TouchDown", "TouchUp", "Clicked"}));
}

TEST_F(UiPressTest, ANewSceneDropsTheOpenPress) {
    ui.pointerDown(kOnArea);
    engine.loadEmptyScene("Next");
    EXPECT_FALSE(ui.pressed().valid());
    // The recorder was created in the scene that has just been replaced, so the checks here ask
    // only the UI service.
    ui.pointerUp(kOnArea);
    EXPECT_TRUE(ui.drawList().empty());
}

TEST_F(UiPressTest, BindingsRunInOrderAndFaultsNameTheElement) {
    UiRecorder& second = scene().createObject("Second").add<UiRecorder>();
    UiRecorder& gone = scene().createObject("Gone").add<UiRecorder>();
    // Replaces the binding that button() added, so the indexes in the warnings match the positions
    // in this list, counted from 0.
    play->onClick = {
        {Ref<Component>(&recorder), "Clicked"},
        {Ref<Component>(&recorder), "NoSuchOperation"},
        {Ref<Component>(&gone), "Clicked"},
        {Ref<Component>(&recorder), "Fail"},
        {Ref<Component>(&second), "Other"},
        {Ref<Component>(&recorder), "Other"},
    };
    // Destroyed after it was bound, which leaves onClick[2] with a reference whose target no
    // longer exists.
    engine.destroy(gone.object());
    ui.pointerDown(kOnPlay);
    ui.pointerUp(kOnPlay);

    EXPECT_EQ(recorder.calls, (Calls{"Clicked", "Other"}));
    EXPECT_EQ(second.calls, Calls{"Other"}) << "a fault in one binding does not stop the others";
    const auto w = warnings();
    // Stops the test on a wrong count, since the checks below index w[0] to w[2]. One warning is
    // expected for each of the faulty bindings 1, 2 and 3.
    ASSERT_EQ(w.size(), 3u) << ::testing::PrintToString(w);
    EXPECT_EQ(w[0], "UI Button on \"Canvas/Play\", onClick[1]: UiRecorder on \"Recorder\" has no operation \"NoSuchOperation\"");
    EXPECT_EQ(w[1], "UI Button on \"Canvas/Play\", onClick[2]: the target is missing or destroyed (operation \"Clicked\")");
    EXPECT_NE(w[2].find("bound operation failed on purpose"), std::string::npos) << w[2];
}

TEST_F(UiPressTest, ABindingThatDestroysItsButtonEndsTheList) {
    play->onClick.push_back({Ref<Component>(&recorder), "Other"});
    // Runs inside the button's first binding, so the list is cut off while it is being worked
    // through: "Other" must not follow, and the early end is not reported as a fault.
    recorder.whenClicked = [this] { engine.destroy(play->object()); };
    ui.pointerDown(kOnPlay);
    ui.pointerUp(kOnPlay);
    EXPECT_EQ(recorder.calls, Calls{"Clicked"});
    EXPECT_TRUE(warnings().empty());
}

TEST_F(UiPressTest, WhetherAReleaseClicksIsDecidedBeforeAnyCallbackRuns) {
    // Play also carries a pointer area whose release handler moves Play under the pointer: the
    // release was away from it, so it must not click.
    PointerArea& playArea = play->object().add<PointerArea>();
    playArea.onPointerUp = {{Ref<Component>(&recorder), "TouchUp"}, {Ref<Component>(&recorder), "Clicked"}};
    // Reference point (200, 1600) is pixel (100, 800), exactly kOnArea, where the pointer is
    // released. A click decided only after this callback would find Play there and add a second
    // "Clicked"; the one expected comes from the area's own binding.
    recorder.whenClicked = [this] { play->object().get<UiRect>()->anchoredPosition = {200, 1600}; };
    ui.pointerDown(kOnPlay);
    ui.pointerUp(kOnArea);
    EXPECT_EQ(recorder.calls, (Calls{"TouchUp", "Clicked"})) << "the area's release ran, the button did not click";
    EXPECT_EQ(ui.hitTest(kOnArea), play) << "the callback did move the button under the pointer";
}

TEST_F(UiPressTest, TheStateDumpNamesThePressedElement) {
    nlohmann::json dump;
    ui.dumpState(dump);
    EXPECT_EQ(dump["ui"]["pressed"], nullptr);
    ui.pointerDown(kOnOther);
    // Written into the same json object as before, so the earlier null has to be replaced by the
    // element's path.
    ui.dumpState(dump);
    EXPECT_EQ(dump["ui"]["pressed"], "Canvas/Other");
    EXPECT_EQ(dump["ui"]["screenSize"], nlohmann::json::array({540, 960}));
}

} // namespace
} // namespace ui_test
