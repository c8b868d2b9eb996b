#include "render/depth_normals_feature.h"

#include "platform/gfx/camera_frame.h"

DepthNormalsFeature::RenderPass::RenderPass(platform::core::Material overrideMaterial)
    : material(std::move(overrideMaterial)), shaderTags{kShaderTag}, filteringSettings(render::FilteringSettings::opaque()) {
    destinationHandle.Init(kTextureName);
}

void DepthNormalsFeature::RenderPass::configure(platform::gfx::CameraRenderContext& context) {
    // Floats: eight bits would hold neither a normal's sign nor a depth in world units.
    m_target = context.getTemporary(destinationHandle.name, context.cameraData().size, 24,
                                    platform::gfx::TargetFormat::RgbaFloat16, false);
    if (!m_target) return;
    context.setGlobalTexture(destinationHandle.name, m_target);
    // Cleared and written by the camera's own drawing of its opaque objects when it can, so they
    // are drawn once; else cleared here and drawn into it at execute().
    m_alongside = context.drawOpaquesAlongside(*m_target, material);
    if (!m_alongside) context.setRenderTarget(*m_target, true, {0.0f, 0.0f, 0.0f, 0.0f});
}

void DepthNormalsFeature::RenderPass::execute(platform::gfx::CameraRenderContext& context) {
    if (!m_target || m_alongside) return;
    context.setRenderTarget(*m_target, false, {});
    context.drawOpaques(material);
}

void DepthNormalsFeature::RenderPass::frameCleanup(platform::gfx::CameraRenderContext& context) {
    if (m_target) context.releaseTemporary(destinationHandle.name);
    m_target = nullptr;
    m_alongside = false;
}

void DepthNormalsFeature::create() {
    platform::core::Material m;
    m.name = "DepthNormals";
    m.shader = platform::gfx::CameraFrame::kDepthNormalsShader;
    renderPass = std::make_unique<RenderPass>(std::move(m));
    renderPass->renderPassEvent = platform::gfx::RenderPassEvent::AfterRenderingPrePasses;
}

void DepthNormalsFeature::addRenderPasses(platform::gfx::PassQueue& renderer, platform::gfx::CameraRenderContext&) {
    renderer.enqueuePass(*renderPass);
}
