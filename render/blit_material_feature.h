// A renderer feature that runs one material over the whole camera colour image at a chosen
// point of the camera's frame, through the temporary target "_TempBlitMaterialTexture" (an
// overlay material is drawn over the image in place, with no temporary).
#pragma once

#include <memory>
#include <string>

#include "platform/core/assets_types.h"
#include "platform/gfx/render_pipeline.h"
#include "render/render_handles.h"

class BlitMaterialFeature : public platform::gfx::RendererFeature {
public:
    static constexpr const char* kTempTextureName = "_TempBlitMaterialTexture";

    struct Settings {
        std::shared_ptr<const platform::core::Material> material; // no default: set it
        int materialPassIndex = -1;                                 // -1: every pass of the material
        platform::gfx::RenderPassEvent renderEvent = platform::gfx::RenderPassEvent::AfterRenderingOpaques;
    };

    class RenderPass : public platform::gfx::RenderPass {
    public:
        RenderPass(std::string profilingName, std::shared_ptr<const platform::core::Material> material, int materialPassIndex);

        std::string profilingName;
        std::shared_ptr<const platform::core::Material> material;
        int materialPassIndex;
        platform::gfx::RenderTarget* sourceID = nullptr;
        render::RenderTargetHandle tempTextureHandle;

        void SetSource(platform::gfx::RenderTarget& source) { sourceID = &source; }
        // The source through the material into the temporary target (no depth, bilinear), then back.
        void execute(platform::gfx::CameraRenderContext& context) override;
        void frameCleanup(platform::gfx::CameraRenderContext& context) override;

    private:
        bool m_holdsTemporary = false;
    };

    Settings settings;
    std::unique_ptr<RenderPass> renderPass;

    const std::shared_ptr<const platform::core::Material>& Material() const { return settings.material; }

    // Builds the pass from the settings, at their render event.
    void create() override;
    // Points the pass at the camera's colour image and enqueues it (not without a material).
    void addRenderPasses(platform::gfx::PassQueue& renderer, platform::gfx::CameraRenderContext& context) override;
};
