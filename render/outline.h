// The edge outline that gives the game its drawn look: a full-screen material that darkens the
// pixels where "_DepthNormalsTexture" shows a silhouette, a step in depth or a crease between
// faces, and leaves flat interiors as they are.
#pragma once

#include <memory>

#include "platform/core/assets_types.h"
#include "platform/core/color.h"

namespace platform::gfx {
class RenderPipeline;
}

namespace render {

// The shader name the outline material draws with.
inline constexpr const char* kOutlineShader = "Hidden/Outline";
// The outline's colour when the settings give none: a dark ink.
inline constexpr platform::core::Color kOutlineInk{0.10f, 0.08f, 0.12f, 1.0f};

// Registers the outline's full-screen shader with `pipeline` (once is enough; again is harmless).
void registerOutlineShader(platform::gfx::RenderPipeline& pipeline);
// A material that draws the outline in `ink` (its alpha: how fully the line covers the image).
std::shared_ptr<const platform::core::Material> outlineMaterial(platform::core::Color ink = kOutlineInk);

} // namespace render
