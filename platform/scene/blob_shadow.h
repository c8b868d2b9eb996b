// A blob shadow: a soft dark disc on the ground under a moving object, which the renderer draws
// so that bottles, hands and the player read as standing on the track. Data only.
#pragma once

#include "platform/core/component.h"

namespace platform::scene {

class BlobShadow : public core::Component {
    SCENTSTACK_TYPE(BlobShadow)

public:
    static void describe(core::TypeBuilder<BlobShadow>& t);

    float radius = 0.6f;        // world units, at the object's own height above the ground
    float opacity = 0.35f;      // darkness at the centre, 0..1
    float groundHeight = 0.0f;  // world y of the surface the shadow lies on
    // The shadow fades out and widens as the object rises; at this height above the ground it
    // is gone.
    float fadeHeight = 6.0f;

    // How dark the shadow is for an object `height` above the ground: opacity at 0, falling
    // linearly to 0 at fadeHeight (0 below the ground or when fadeHeight is not above 0).
    float opacityAt(float height) const;
};

} // namespace platform::scene
