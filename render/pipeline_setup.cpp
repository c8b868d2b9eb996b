#include "render/pipeline_setup.h"

#include "platform/core/engine.h"
#include "platform/gfx/render_pipeline.h"
#include "render/blit_material_feature.h"
#include "render/depth_normals_feature.h"
#include "render/outline.h"

namespace render {

platform::gfx::RenderPipeline& installRenderPipeline(platform::core::Engine& engine, const RenderSettings& settings) {
    auto* pipeline = engine.findService<platform::gfx::RenderPipeline>();
    if (!pipeline) pipeline = &engine.addService<platform::gfx::RenderPipeline>();
    pipeline->clearFeatures();
    registerOutlineShader(*pipeline);
    if (!settings.outline) return *pipeline;
    auto depthNormals = std::make_unique<DepthNormalsFeature>();
    depthNormals->name = kDepthNormalsFeatureName;
    pipeline->addFeature(std::move(depthNormals));
    auto blit = std::make_unique<BlitMaterialFeature>();
    blit->name = kOutlineFeatureName;
    blit->settings.material = outlineMaterial(settings.outlineColor);
    // After the transparent objects, the camera's last pass: the outline is then drawn as the
    // camera's image is copied to the screen, rather than over the image and copied after.
    blit->settings.renderEvent = platform::gfx::RenderPassEvent::AfterRenderingTransparents;
    pipeline->addFeature(std::move(blit));
    return *pipeline;
}

// Touches whatever features the pipeline holds, not just the two added above.
void setExtrasActive(platform::gfx::RenderPipeline& pipeline, bool on) {
    for (const auto& feature : pipeline.features()) feature->isActive = on;
}

} // namespace render
