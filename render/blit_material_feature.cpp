#include "render/blit_material_feature.h"

BlitMaterialFeature::RenderPass::RenderPass(std::string name, std::shared_ptr<const platform::core::Material> m, int passIndex)
    : profilingName(std::move(name)), material(std::move(m)), materialPassIndex(passIndex) {
    tempTextureHandle.Init(kTempTextureName);
}

void BlitMaterialFeature::RenderPass::execute(platform::gfx::CameraRenderContext& context) {
    if (!sourceID || !material) return;
    // An overlay is drawn over the image in place: no temporary, no trade.
    if (context.isOverlay(*material)) {
        context.blit(*sourceID, *sourceID, material.get(), materialPassIndex);
        return;
    }
    // The camera's description without a depth buffer: the pass only reads and writes colour.
    platform::gfx::RenderTarget* temp =
        context.getTemporary(tempTextureHandle.name, sourceID->size(), 0, platform::gfx::TargetFormat::Rgba8, true);
    if (!temp) return;
    m_holdsTemporary = true;
    context.blit(*sourceID, *temp, material.get(), materialPassIndex);
    // The result becomes the source's image by trading images, not by copying it back.
    if (!sourceID->swapColour(*temp)) context.blit(*temp, *sourceID, nullptr, -1);
}

void BlitMaterialFeature::RenderPass::frameCleanup(platform::gfx::CameraRenderContext& context) {
    if (m_holdsTemporary) context.releaseTemporary(tempTextureHandle.name);
    m_holdsTemporary = false;
}

void BlitMaterialFeature::create() {
    renderPass = std::make_unique<RenderPass>(name, settings.material, settings.materialPassIndex);
    renderPass->renderPassEvent = settings.renderEvent;
}

void BlitMaterialFeature::addRenderPasses(platform::gfx::PassQueue& renderer, platform::gfx::CameraRenderContext& context) {
    // Without a material there is nothing to apply, so no pass is queued.
    if (!renderPass->material) return;
    renderPass->SetSource(context.cameraColorTarget());
    renderer.enqueuePass(*renderPass);
}
