// An image element: a tinted built-in shape or sprite filling its rect, and the element that
// catches the pointer for its object. A sprite names a built-in shape or a PNG under
// assets/sprites/ ("@sprites/star" is sprites/star.png).
#pragma once

#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform::ui {

class Image : public core::Component {
    SCENTSTACK_TYPE(Image)

public:
    static void describe(core::TypeBuilder<Image>& t);

    core::Color color;             // tint, alpha included
    std::string shape = "square";  // a built-in shape ("square", "circle", "rounded"), used when no sprite is set
    core::AssetRef<core::Sprite> sprite;
    // Corner radius in canvas units for square and rounded shapes and PNG sprites; below 0 (the
    // default) each keeps its own: square corners, a rounded shape's radius of a quarter of its
    // short side (at most 24), a sprite's square edges.
    float cornerRadius = -1.0f;
    // Takes pointer input: while false (or while the image is disabled) the pointer passes
    // through to whatever lies below, and a button or pointer area on this object gets no press.
    bool raycastTarget = true;
};

} // namespace platform::ui
