/*
 * Loads a small UI scene from JSON descriptions held in memory and checks what the bindings in it
 * do: they call operations on click, are written to the dump, follow a copy and are refused with a
 * precise message when malformed. Every test goes through load(), which varies only the Play
 * button's onClick. Two recorders note the calls they receive, one outside the canvas and one
 * inside it, so the tests can tell the two targets apart.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "support/memory_asset_source.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using nlohmann::json;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::MemoryAssetSource;
using scentstack_test::objectDesc;
using Calls = std::vector<std::string>;

// A scene file's UI: a recorder, and a canvas with a full-screen touch area, a Play button with a
// label, a slider with a fill and a recorder of its own inside the canvas.
class UiDataTest : public ::testing::Test {
protected:
    // Runs after the engine member below is built, so the echo is switched off before any test
    // loads a scene, including those that are meant to be refused.
    UiDataTest() { engine.log().setEcho(false); }

    // The order of the components matters: UiRect, Image, Button puts the Button at index 2, which
    // the expected error paths name.
    static ObjectDesc playButton(json onClick) {
        return objectDesc("play", "Play",
                          {componentDesc("UiRect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {400, 200}}}),
                           componentDesc("Image", {{"color", "#FF000080"}, {"shape", "rounded"}, {"raycastTarget", true}}),
                           componentDesc("Button", {{"onClick", std::move(onClick)}, {"interactable", true}})},
                          {objectDesc("label", "Label",
                                      {componentDesc("UiRect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                                       componentDesc("TextLabel", {{"text", "Play"}, {"fontSize", 48}, {"color", {1, 1, 1}},
                                                                   {"alignment", "Right"}})})});
    }

    // Shows both target forms, with and without a component type. The first target lies outside
    // the canvas and the second inside it, which the copy test relies on.
    static json goodClick() {
        return json::array({{{"target", "#gm/UiRecorder"}, {"operation", "Clicked"}}, {{"target", "#local"}, {"operation", "Other"}}});
    }

    // References may point forward: Play names "#local" and the slider names "#fill" before either
    // is described. The order of the children is also fixed by the tests, since Play must stay at
    // index 1 for the error paths.
    void load(json onClick) {
        std::vector<ObjectDesc> children = {
            objectDesc("area", "TouchArea",
                       {componentDesc("UiRect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                        componentDesc("PointerArea",
                                      {{"onPointerDown", json::array({{{"target", "#gm/UiRecorder"}, {"operation", "TouchDown"}}})},
                                       {"onPointerUp", json::array({{{"target", "#gm/UiRecorder"}, {"operation", "TouchUp"}}})}})}),
            playButton(std::move(onClick)),
            objectDesc("bar", "Bar",
                       {componentDesc("UiRect", {{"sizeDelta", {800, 40}}}),
                        componentDesc("Slider", {{"minValue", 0}, {"maxValue", 4}, {"value", 9}, {"fillRect", "#fill"},
                                                 {"onValueChanged", json::array({{{"target", "#local"}, {"operation", "Received"}}})}})},
                       {objectDesc("fill", "Fill", {componentDesc("UiRect")})}),
            objectDesc("local", "LocalRecorder", {componentDesc("UiRecorder")}),
        };
        // The manager comes first, which makes the canvas objects[1] in error paths. Loading again
        // uses the same scene name, and the new description must take the place of the earlier
        // one.
        source->addScene(makeScene("UiScene", {objectDesc("gm", "GameManager", {componentDesc("UiRecorder")}),
                                               objectDesc("canvas", "Canvas", {componentDesc("Canvas", {{"sortOrder", 3}})},
                                                          std::move(children))}));
        engine.loadScene("UiScene");
    }

    // Turns the outcome into a string, so a refusal and a success can be compared in the same way.
    // Any exception other than LoadError passes through and fails the test.
    std::string loadError(json onClick) {
        try {
            load(std::move(onClick));
        } catch (const LoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    // Looks the recorder up anew on each call, because a load builds new objects. A scene must
    // have been loaded, as the results are dereferenced without a check.
    UiRecorder& recorder() { return *engine.scene().find("GameManager")->get<UiRecorder>(); }
    SceneObject& find(const char* path) { return engine.scene().find("Canvas")->transform().find(path)->object(); }

    // Members are built in the order they are declared: the engine needs the source, and the UI
    // system needs the engine. The source is shared, so scenes can still be added after the engine
    // has taken it.
    std::shared_ptr<MemoryAssetSource> source = std::make_shared<MemoryAssetSource>();
    Engine engine{source};
    UiSystem& ui = engine.addService<UiSystem>(engine);
};

TEST_F(UiDataTest, AUiLoadedFromAFileClicksThroughItsBindings) {
    load(goodClick());
    UiRecorder& local = *find("LocalRecorder").get<UiRecorder>();
    EXPECT_EQ(engine.scene().find("Canvas")->get<Canvas>()->sortOrder, 3);
    const TextLabel& label = *find("Play/Label").get<TextLabel>();
    EXPECT_EQ(label.text, "Play");
    EXPECT_EQ(label.alignment, TextAlignment::Right);
    EXPECT_FLOAT_EQ(label.fontSize, 48.0f);
    const Image& image = *find("Play").get<Image>();
    EXPECT_EQ(image.shape, "rounded");
    // The colour's last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(image.color.a, 128 / 255.0f, 1e-6f);

    ui.pointerDown({270, 480});
    ui.pointerUp({270, 480});
    // This press misses Play and lands on the touch area behind it. The first press left no
    // TouchDown in the record, so a press goes to one receiver only.
    ui.pointerDown({50, 50});
    ui.pointerUp({60, 60});
    EXPECT_EQ(recorder().calls, (Calls{"Clicked", "TouchDown", "TouchUp"}));
    EXPECT_EQ(local.calls, Calls{"Other"}) << "\"#id\" alone takes the object's first component";

    // The file asks for 9 with a maximum of 4. The local recorder holds only "Other" up to here,
    // so clamping at creation does not call onValueChanged, while the later setValue does.
    Slider& slider = *find("Bar").get<Slider>();
    EXPECT_FLOAT_EQ(slider.value(), 4.0f) << "clamped when created";
    EXPECT_EQ(find("Bar/Fill").get<UiRect>()->anchorMax, glm::vec2(1, 1));
    slider.setValue(1.0f);
    EXPECT_EQ(local.calls, (Calls{"Other", "Received(1.00)"}));
}

TEST_F(UiDataTest, BindingsAreWrittenToTheDumpAndRemappedInCopies) {
    load(goodClick());
    const Button& original = *find("Play").get<Button>();
    // The dump does not repeat the file's ids. It writes the path of object names and always adds
    // the component type, so "#local" becomes "#Canvas/LocalRecorder/UiRecorder".
    EXPECT_EQ(original.type().findField("onClick")->toJson(original),
              json::array({{{"target", "#GameManager/UiRecorder"}, {"operation", "Clicked"}},
                           {{"target", "#Canvas/LocalRecorder/UiRecorder"}, {"operation", "Other"}}}));

    SceneObject& copy = engine.copy(*engine.scene().find("Canvas"));
    const Button& copied = *copy.transform().find("Play")->object().get<Button>();
    EXPECT_EQ(copied.onClick[0].target.get(), &recorder()) << "a target outside the copied hierarchy stays";
    EXPECT_EQ(copied.onClick[1].target.get(), copy.transform().find("LocalRecorder")->object().get<UiRecorder>())
        << "a target inside it points inside the copy";
}

TEST_F(UiDataTest, ABadBindingRefusesTheFileNamingThePlace) {
    // The path counts from zero: the canvas is the second object, Play its second child, Button
    // the third component, and the binding under test is the only one in its list.
    const std::string field = "scenes/UiScene.json: objects[1].children[1].components[2].fields.onClick[0]";
    // The cases have one fault each, so the message is certain to come from the check meant. A
    // fault in the binding as a whole is reported at the binding, a bad value at its key. Braces
    // holding pairs that begin with a string become a JSON object, while the first case stays a
    // plain string.
    const struct {
        json binding;
        std::string expected;
    } cases[] = {
        {"#gm/UiRecorder", field + ": expected a binding {\"target\": \"#id/Type\", \"operation\": \"Name\"}, found a string"},
        {{{"target", "#gm/UiRecorder"}}, field + ": a binding needs an \"operation\""},
        {{{"operation", "Clicked"}}, field + ": a binding needs a \"target\""},
        {{{"target", nullptr}, {"operation", "Clicked"}}, field + ".target: a binding needs a target, found null"},
        {{{"target", "#nobody/UiRecorder"}, {"operation", "Clicked"}}, field + ".target: no object with id \"nobody\" in this file"},
        {{{"target", "#gm/Image"}, {"operation", "Clicked"}}, field + ".target: object \"#gm\" has no Image"},
        {{{"target", "#gm"}, {"operation", 3}}, field + ".operation: expected an operation name, found an integer"},
        {{{"target", "#gm"}, {"operation", ""}}, field + ".operation: expected an operation name, found an empty string"},
        {{{"target", "#gm"}, {"operation", "Clicked"}, {"when", 1}},
         field + ".when: unknown key \"when\" (a binding has \"target\" and \"operation\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(loadError(json::array({c.binding})), c.expected) << c.binding.dump();
    // After all the refused loads, a good file must still load in the same engine.
    EXPECT_EQ(loadError(goodClick()), "(loaded)");
}

} // namespace
} // namespace ui_test
