/*
 * Registers the blob shadow's fields and works out its darkness from the object's height.
 */
#include "platform/scene/blob_shadow.h"

#include <algorithm>

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::scene::BlobShadow, platform::core::Component, "BlobShadow")

namespace platform::scene {

void BlobShadow::describe(core::TypeBuilder<BlobShadow>& t) { SCENTSTACK_FIELDS(t, radius, opacity, groundHeight, fadeHeight); }

float BlobShadow::opacityAt(float height) const {
    if (height < 0.0f || !(fadeHeight > 0.0f)) return 0.0f;
    // With the defaults, height 3 gives 0.35 * (1 - 3 / 6) = 0.175; above fadeHeight the max holds
    // it at 0.
    return std::clamp(opacity, 0.0f, 1.0f) * std::max(0.0f, 1.0f - height / fadeHeight);
}

} // namespace platform::scene
