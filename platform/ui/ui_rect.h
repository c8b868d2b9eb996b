// Layout data of a UI element (anchors, pivot, position and size relative to its parent's rect)
// and the screen rectangle that the UI layout computes from it, which renderers and hit tests read.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::ui {

// An axis-aligned rectangle in screen pixels (origin at the bottom left, y up).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    // Width and height in pixels.
    glm::vec2 size() const { return max - min; }
    // The middle point, where a driver presses an element.
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a point on the screen's border still hits a full-screen element.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const ScreenRect&) const = default;
};

// The usual anchor semantics, in reference units (see Canvas):
// - anchorMin and anchorMax are fractions of the parent rect (0, 0 its bottom left, 1, 1 its top
//   right); equal anchors pin a point, different ones stretch the element with the parent;
// - sizeDelta is the size minus the anchors' span, so it is the plain size for pinned anchors and
//   a margin (negative: inset) for stretched ones;
// - pivot is the element's own reference point, as a fraction of its rect, and anchoredPosition
//   places it relative to the pivot-weighted point between the anchors;
// - the object's transform local scale (x and y) scales the element, and everything under it,
//   about the pivot. The transform's position and rotation play no part in the UI.
class UiRect : public core::Component {
    SCENTSTACK_TYPE(UiRect)

public:
    static void describe(core::TypeBuilder<UiRect>& t);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Where the element lay at the last layout in which it was active (all zero before one).
    const ScreenRect& screenRect() const { return m_screenRect; }
    // Screen pixels per reference unit along x and y at that layout: the canvas scale times the
    // local scales down to this element (a renderer sizes text with it).
    glm::vec2 screenScale() const { return m_screenScale; }

private:
    friend class UiLayout;
    ScreenRect m_screenRect;
    glm::vec2 m_screenScale{0.0f};
};

} // namespace platform::ui
