// The UI layout pass: finds the canvases of a scene, puts them in draw order and computes the
// screen rectangle of every element under them, for the renderer to draw and the hit test to use.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/ui_rect.h"

namespace platform::core {
class Scene;
class SceneObject;
class Transform;
} // namespace platform::core

namespace platform::ui {

class Canvas;

// One laid-out object. `parent` indexes the entry of the object it sits under (-1 for a canvas).
struct UiElement {
    core::SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    ScreenRect rect;
    glm::vec2 scale{0.0f}; // screen pixels per reference unit
    int parent = -1;
};

// Draw order: canvases by sortOrder (ties in creation order), lower first; within a canvas the
// canvas itself, then its elements depth first, a parent before its children and children in
// sibling order, so that later entries draw over earlier ones. A canvas takes part while its
// Canvas component is enabled and its object active in the hierarchy; an element while its
// object is active. An object under a canvas without a UiRect fills its parent's rect.
class UiLayout {
public:
    // Lays out `scene` on a screen of `screenSize` pixels and writes each UiRect's screenRect.
    // Reuses its storage: no allocation once the UI has been laid out at its largest.
    void build(core::Scene& scene, glm::ivec2 screenSize);
    // The entries of the last build in draw order. Their pointers hold until the end of the frame.
    const std::vector<UiElement>& elements() const { return m_elements; }
    // Forgets the last build (its scene is going away).
    void clear();

private:
    // An affine map from an element's layout space to screen pixels, per axis.
    struct Mapping {
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 apply(glm::vec2 p) const { return offset + scale * p; }
    };

    void collectCanvases(core::Scene& scene);
    void layoutChildren(const core::Transform& parent, int parentIndex, const ScreenRect& parentRect, const Mapping& map,
                        const Canvas& canvas, float canvasScale);

    std::vector<const Canvas*> m_canvases;
    std::vector<UiElement> m_elements;
};

} // namespace platform::ui
