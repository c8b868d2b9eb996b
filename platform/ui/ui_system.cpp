#include "platform/ui/ui_system.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_area.h"

namespace platform::ui {

namespace {

bool isHandler(const core::Component& c) {
    return (dynamic_cast<const Button*>(&c) || dynamic_cast<const PointerArea*>(&c)) && c.isActiveAndEnabled();
}

core::Component* firstHandler(const core::SceneObject& object) {
    for (const auto& c : object.components())
        if (isHandler(*c)) return c.get();
    return nullptr;
}

// The Image decides for its object; an object without one is a target through its handlers.
core::Component* pointerTarget(const core::SceneObject& object) {
    if (Image* image = object.get<Image>()) return image->isActiveAndEnabled() && image->raycastTarget ? image : nullptr;
    return firstHandler(object);
}

// Calls `fn` on every component of type T of `object`, re-reading the list after each call (a
// callback may add components); stops once `alive` tests empty.
template <class T, class F>
void forEach(const core::Ref<core::SceneObject>& alive, F&& fn) {
    for (size_t i = 0; alive.valid() && i < alive.get()->components().size(); ++i)
        if (auto* c = dynamic_cast<T*>(alive.get()->components()[i].get())) fn(*c);
}

} // namespace

void UiSystem::layout(glm::ivec2 screenSize) {
    m_screenSize = screenSize;
    m_layout.build(m_engine.scene(), screenSize);
}

UiSystem::Hit UiSystem::find(glm::vec2 screenPos) {
    layout(m_screenSize);
    const auto& elements = m_layout.elements();
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (!e.rect.contains(screenPos)) continue;
        core::Component* target = pointerTarget(*e.object);
        if (!target) continue;
        for (int at = static_cast<int>(i); at >= 0; at = elements[at].parent)
            if (core::Component* handler = firstHandler(*elements[at].object)) return {elements[at].object, handler};
        return {nullptr, target};
    }
    return {};
}

core::Component* UiSystem::hitTest(glm::vec2 screenPos) { return find(screenPos).component; }

void UiSystem::pointerDown(glm::vec2 screenPos) {
    if (m_pressed.valid()) pointerUp(screenPos);
    m_pressed = core::Ref<core::SceneObject>(find(screenPos).receiver);
    const core::Ref<core::SceneObject> receiver = m_pressed;
    forEach<PointerArea>(receiver, [](PointerArea& area) { area.pointerDown(); });
}

void UiSystem::pointerUp(glm::vec2 screenPos) {
    const core::Ref<core::SceneObject> receiver = std::exchange(m_pressed, {});
    if (!receiver.valid()) return;
    // Decided before any callback runs, so that what the callbacks change cannot turn a release
    // elsewhere into a click.
    const bool releasedOnIt = find(screenPos).receiver == receiver.get();
    forEach<PointerArea>(receiver, [](PointerArea& area) { area.pointerUp(); });
    if (releasedOnIt) forEach<Button>(receiver, [](Button& button) { button.click(); });
}

Button* UiSystem::pressMainButton() {
    layout(m_screenSize);
    // find() lays the UI out again, so the candidates are taken from the list first.
    Button* chosen = nullptr;
    const auto& elements = m_layout.elements();
    for (size_t i = elements.size(); i-- > 0 && !chosen;) {
        core::SceneObject* object = elements[i].object;
        Button* button = object->get<Button>();
        if (!button || !button->mainButton || !button->interactable || !button->isActiveAndEnabled()) continue;
        const glm::vec2 centre = elements[i].rect.center();
        if (find(centre).receiver == object) chosen = button;
        break; // the topmost main button decides; one out of reach is not pressed
    }
    if (chosen) chosen->click();
    return chosen;
}

void UiSystem::cancelPress() {
    const core::Ref<core::SceneObject> receiver = std::exchange(m_pressed, {});
    forEach<PointerArea>(receiver, [](PointerArea& area) { area.pointerUp(); });
}

void UiSystem::onPauseChanged(bool paused) {
    if (paused) cancelPress();
}

void UiSystem::onSceneLoaded(core::Scene&) {
    m_pressed.reset();
    m_layout.clear();
}

void UiSystem::dumpState(nlohmann::json& dump) const {
    const core::SceneObject* pressed = m_pressed.get();
    dump["ui"] = {{"screenSize", {m_screenSize.x, m_screenSize.y}},
                  {"pressed", pressed ? nlohmann::json(pressed->path()) : nlohmann::json(nullptr)}};
}

} // namespace platform::ui
