// The UI tests' common ground: an engine with the UI service, a behaviour whose named operations
// record their calls (the target of every binding), and short ways to build canvases, elements
// and buttons in reference units on the default 540 x 960 screen (half the reference size).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ui_test {

using namespace platform::core;
using namespace platform::ui;

// Records "Op" for each call of a named operation ("Received(0.25)" for the one taking a float).
class UiRecorder : public Behaviour {
    SCENTSTACK_TYPE(UiRecorder)

public:
    static void describe(TypeBuilder<UiRecorder>& t);

    std::vector<std::string> calls;
    // Runs after "Clicked" is recorded: lets a test change the scene from inside a callback.
    std::function<void()> whenClicked;

    void TouchDown() { calls.push_back("TouchDown"); }
    void TouchUp() { calls.push_back("TouchUp"); }
    void Clicked() {
        calls.push_back("Clicked");
        if (whenClicked) whenClicked();
    }
    void Other() { calls.push_back("Other"); }
    void Received(float v) { calls.push_back("Received(" + std::to_string(v).substr(0, 4) + ")"); }
    void Fail() { throw std::runtime_error("bound operation failed on purpose"); }
};

inline constexpr glm::ivec2 kScreen = platform::core::kDefaultScreenSize;

class UiTest : public ::testing::Test {
protected:
    UiTest() { engine.log().setEcho(false); }

    Scene& scene() { return engine.scene(); }

    SceneObject& canvas(const std::string& name, int sortOrder = 0, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.add<Canvas>().sortOrder = sortOrder;
        return o;
    }

    // An element under `parent` with the given layout (anchors, size delta, position, pivot).
    UiRect& element(const std::string& name, SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 sizeDelta, glm::vec2 position = glm::vec2(0.0f), glm::vec2 pivot = glm::vec2(0.5f)) {
        UiRect& r = scene().createObject(name, &parent).add<UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.sizeDelta = sizeDelta;
        r.anchoredPosition = position;
        r.pivot = pivot;
        return r;
    }

    // A box of `size` centred at `centre`, both in reference units from the parent's bottom left.
    UiRect& box(const std::string& name, SceneObject& parent, glm::vec2 centre, glm::vec2 size) {
        return element(name, parent, {0, 0}, {0, 0}, size, centre);
    }

    // A full-size element of the parent (stretched anchors, no margin).
    UiRect& fill(const std::string& name, SceneObject& parent) { return element(name, parent, {0, 0}, {1, 1}, {0, 0}); }

    // A box with an Image and a Button whose click calls `operation` of the recorder.
    Button& button(const std::string& name, SceneObject& parent, glm::vec2 centre, glm::vec2 size,
                   const char* operation = "Clicked") {
        SceneObject& o = box(name, parent, centre, size).object();
        o.add<Image>();
        Button& b = o.add<Button>();
        b.onClick.push_back({Ref<Component>(&recorder), operation});
        return b;
    }

    // A pointer area (without an Image) bound to TouchDown and TouchUp of the recorder.
    PointerArea& pointerArea(const std::string& name, SceneObject& parent) {
        PointerArea& a = fill(name, parent).object().add<PointerArea>();
        a.onPointerDown.push_back({Ref<Component>(&recorder), "TouchDown"});
        a.onPointerUp.push_back({Ref<Component>(&recorder), "TouchUp"});
        return a;
    }

    // Screen pixels of a point given in reference units (the default screen is half size).
    static glm::vec2 px(float x, float y) { return glm::vec2(x, y) * 0.5f; }

    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const auto& line : engine.log().lines())
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        return out;
    }

    Engine engine;
    UiSystem& ui = engine.addService<UiSystem>(engine);
    UiRecorder& recorder = engine.scene().createObject("Recorder").add<UiRecorder>();
};

} // namespace ui_test
