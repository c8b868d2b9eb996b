// Puts the game's render pipeline on an engine: the pipeline service, the outline's shader and,
// as the settings ask, the depth-and-normals feature and the outline's blit feature.
#pragma once

#include "render/render_settings.h"

namespace platform::core {
class Engine;
}
namespace platform::gfx {
class RenderPipeline;
}

namespace render {

// The names the features carry (the outline's is its blit pass's profiling name).
inline constexpr const char* kDepthNormalsFeatureName = "DepthNormals";
inline constexpr const char* kOutlineFeatureName = "Outline";

// Adds the pipeline service to `engine` (or takes the one it has) and sets its features from
// `settings`: with the outline on, the depth-and-normals pass and the outline after the opaques.
platform::gfx::RenderPipeline& installRenderPipeline(platform::core::Engine& engine, const RenderSettings& settings);

// Switches the outline and the pass it reads on or off for every camera.
void setExtrasActive(platform::gfx::RenderPipeline& pipeline, bool on);

} // namespace render
