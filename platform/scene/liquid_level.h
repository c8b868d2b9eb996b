// The liquid inside a bottle, drawn as high as the bottle is full. The bottle's game code keeps
// the fill as the y scale of a fill object (empty at emptyScale, full at fullScale); the renderer
// draws this object's mesh as if that object had no scale, with the mesh's height scaled by the
// fill from its base up, so the liquid never pokes through the glass. Data only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform::core {
class SceneObject;
}

namespace platform::scene {

class LiquidLevel : public core::Component {
    SCENTSTACK_TYPE(LiquidLevel)

public:
    static void describe(core::TypeBuilder<LiquidLevel>& t);

    // The object whose local y scale carries the fill: this object or one of its ancestors.
    // Unset: this object's parent.
    core::Ref<core::SceneObject> fillSource;
    float emptyScale = 0.05f; // the fill source's y scale of an empty bottle
    float fullScale = 0.37f;  // ... and of a full one
    // The height in the mesh's own units the liquid grows from (the bottom of "bottle_liquid").
    float baseHeight = -0.025f;

    // How full the bottle is, 0..1: where the fill source's y scale stands between emptyScale and
    // fullScale (0 without a fill source or when both are equal).
    float fill() const;
    // The world matrix the liquid's mesh is drawn with: the fill source's scale left out, the
    // mesh's height scaled by fill() about baseHeight. The object's own world matrix when the
    // fill source is not this object or one of its ancestors.
    glm::mat4 drawMatrix() const;

private:
    const core::Transform* source() const;
};

} // namespace platform::scene
