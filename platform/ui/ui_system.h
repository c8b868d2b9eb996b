// The UI as an engine service: lays out the canvases of the current scene, finds the element
// under a screen position, and turns pointer presses and releases into button clicks and pointer
// area calls. Screen positions are pixels from the bottom-left corner, y up.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_service.h"
#include "platform/core/ref.h"
#include "platform/core/screen.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_layout.h"

namespace platform::core {
class Component;
class Engine;
} // namespace platform::core

namespace platform::ui {

class Button;

// Hit rules. An object takes the pointer through its Image (enabled, active and raycastTarget
// true); an object without an Image takes it through an active, enabled Button or PointerArea of
// its own, over its rect. The topmost such object under the pointer, in draw order (see
// UiLayout), is hit; everything below it is shielded. The press then goes to the nearest object,
// from the one hit up through its parents within the canvas, that carries an active, enabled
// Button or PointerArea, so a button's own child image or label still presses the button. A hit
// with no such object above it swallows the press.
//
// Press and release. The object that got the press keeps it until the release: its pointer areas
// get onPointerUp wherever the pointer is then, and its buttons click only if the release hits
// the same object again. One pointer: a press while another is held first releases that one.
class UiSystem : public core::EngineService {
public:
    // `engine` must outlive the service (it is the engine the service is added to).
    explicit UiSystem(core::Engine& engine) : m_engine(engine) {}

    // Lays out the current scene's UI on a screen of `screenSize` pixels (each UiRect's
    // screenRect is written) and keeps the size for the hit tests that follow.
    void layout(glm::ivec2 screenSize);
    // The size of the last layout (core::kDefaultScreenSize before the first).
    glm::ivec2 screenSize() const { return m_screenSize; }
    // The elements of the last layout in draw order; their pointers hold until the end of the frame.
    const std::vector<UiElement>& drawList() const { return m_layout.elements(); }

    // The component a press at `screenPos` would reach: the Button or PointerArea that would take
    // it, or the Image that would swallow it; null where nothing takes the pointer. Lays the UI out
    // again first (at screenSize()), so it sees this moment's flags. For use within one call.
    core::Component* hitTest(glm::vec2 screenPos);

    // The pointer goes down at `screenPos`: the element hit keeps the press, its pointer areas
    // run onPointerDown.
    void pointerDown(glm::vec2 screenPos);
    // The pointer comes up at `screenPos`: ends the press (see the class comment). Without an open
    // press nothing happens.
    void pointerUp(glm::vec2 screenPos);
    // Clicks the main button a player sees: the topmost interactable Button marked mainButton
    // that a press at the centre of its rect would reach (one under a panel or shield is not
    // seen). Returns the button clicked, or null when no main button is in reach.
    Button* pressMainButton();
    // Ends the open press as a release that clicks nothing: pointer areas get onPointerUp.
    void cancelPress();

    // The object holding the open press (empty when none, or once it is destroyed).
    core::Ref<core::SceneObject> pressed() const { return m_pressed; }

    // A new scene drops the open press and the old layout.
    void onSceneLoaded(core::Scene& scene) override;
    // Pausing lifts the finger (cancelPress): the game sees its touch end, and a drag cannot
    // carry on from where the pointer went while the game stood still.
    void onPauseChanged(bool paused) override;
    // Adds "ui": {"screenSize": [w, h], "pressed": path or null}.
    void dumpState(nlohmann::json& dump) const override;

private:
    struct Hit {
        core::SceneObject* receiver = nullptr; // the object that takes the press
        core::Component* component = nullptr;  // what hitTest reports
    };
    Hit find(glm::vec2 screenPos);

    core::Engine& m_engine;
    glm::ivec2 m_screenSize = core::kDefaultScreenSize;
    UiLayout m_layout;
    core::Ref<core::SceneObject> m_pressed;
};

} // namespace platform::ui
