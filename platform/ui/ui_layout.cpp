/*
 * Turns the canvases of a scene into a flat list of elements with pixel rects. build() first
 * collects and sorts the canvases, then adds an entry for each and walks down its children
 * recursively. Each level hands down an unscaled layout rect and a separate mapping to pixels, so
 * local scales add up without disturbing anchor arithmetic. Results go both to the list and to the
 * UiRect components.
 */
#include "platform/ui/ui_layout.h"

#include <utility>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

namespace {

const Canvas* firstEnabledCanvas(const core::SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) return canvas;
    return nullptr;
}

// The walk starts at the parent, so the object's own canvas does not count.
bool underAnotherCanvas(const core::SceneObject& object) {
    for (const core::Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->object().get<Canvas>()) return true;
    return false;
}

} // namespace

void UiLayout::clear() {
    m_canvases.clear();
    m_elements.clear();
}

void UiLayout::collectCanvases(core::Scene& scene) {
    m_canvases.clear();
    // The scene's index holds the enabled canvases; the first of an object is the one that counts.
    for (const Canvas& c : scene.each<Canvas>()) {
        const core::SceneObject& object = c.object();
        const Canvas* canvas = &c;
        // An object with two enabled canvases would otherwise be laid out twice.
        if (firstEnabledCanvas(object) != canvas) continue;
        if (underAnotherCanvas(object)) continue;
        // Insertion keeps equal sort orders in creation order without the buffer a stable sort takes.
        m_canvases.push_back(canvas);
        // Stops at an equal order: with 0 and 5 in place, a new 0 moves before the 5 but stays
        // after the first 0.
        for (size_t i = m_canvases.size() - 1; i > 0 && m_canvases[i - 1]->sortOrder > canvas->sortOrder; --i)
            std::swap(m_canvases[i - 1], m_canvases[i]);
    }
}

void UiLayout::build(core::Scene& scene, glm::ivec2 screenSize) {
    collectCanvases(scene);
    m_elements.clear();
    const float scale = Canvas::scaleFor(screenSize);
    const ScreenRect screen{{0.0f, 0.0f}, glm::max(glm::vec2(screenSize), glm::vec2(0.0f))};
    for (const Canvas* canvas : m_canvases) {
        core::SceneObject& object = canvas->object();
        if (UiRect* rect = object.get<UiRect>()) {
            rect->m_screenRect = screen;
            rect->m_screenScale = glm::vec2(scale);
        }
        m_elements.push_back({&object, canvas, screen, glm::vec2(scale), -1});
        layoutChildren(object.transform(), static_cast<int>(m_elements.size()) - 1, screen, Mapping{}, *canvas, scale);
    }
}

void UiLayout::layoutChildren(const core::Transform& parent, int parentIndex, const ScreenRect& parentRect,
                              const Mapping& map, const Canvas& canvas, float canvasScale) {
    const glm::vec2 parentSize = parentRect.size();
    for (size_t i = 0; i < parent.childCount(); ++i) {
        core::SceneObject& object = parent.child(i).object();
        // Skips the whole subtree; a UiRect in it keeps its last results.
        if (!object.activeSelf() || object.destroyRequested()) continue;

        // The element's rect and pivot point, in its parent's layout space.
        ScreenRect local = parentRect;
        glm::vec2 pivotPoint = parentRect.center();
        UiRect* rect = object.get<UiRect>();
        if (rect) {
            const glm::vec2 anchorLow = parentRect.min + rect->anchorMin * parentSize;
            const glm::vec2 anchorHigh = parentRect.min + rect->anchorMax * parentSize;
            // With a parent 1080 pixels wide, anchors 0 and 1, sizeDelta -40 and canvas scale 0.5,
            // the width is 1080 - 20 = 1060.
            const glm::vec2 size = anchorHigh - anchorLow + rect->sizeDelta * canvasScale;
            pivotPoint = anchorLow + (anchorHigh - anchorLow) * rect->pivot + rect->anchoredPosition * canvasScale;
            local.min = pivotPoint - rect->pivot * size;
            local.max = local.min + size;
        }

        // The local scale works about the pivot, on this element and everything below it.
        const glm::vec2 ownScale(object.transform().localScale());
        Mapping childMap;
        childMap.scale = map.scale * ownScale;
        // The offset keeps the pivot in place: with scale 2 and pivot 100 it is -100 under an
        // identity map, so 100 stays at 100 and 110 goes to 120.
        childMap.offset = map.apply(pivotPoint - ownScale * pivotPoint);

        const glm::vec2 a = childMap.apply(local.min);
        const glm::vec2 b = childMap.apply(local.max);
        // A negative local scale swaps the corners, so they are sorted again to keep min below
        // max.
        const ScreenRect screen{glm::min(a, b), glm::max(a, b)};
        const glm::vec2 pixelsPerUnit = glm::abs(childMap.scale) * canvasScale;
        if (rect) {
            rect->m_screenRect = screen;
            rect->m_screenScale = pixelsPerUnit;
        }
        m_elements.push_back({&object, &canvas, screen, pixelsPerUnit, parentIndex});
        // Passes `local` rather than `screen`: childMap already holds the scaling, which would
        // otherwise apply twice. The index is used because growing the vector can move its
        // entries.
        layoutChildren(object.transform(), static_cast<int>(m_elements.size()) - 1, local, childMap, canvas, canvasScale);
    }
}

} // namespace platform::ui
