// A renderer feature that fills the global texture "_DepthNormalsTexture" with what the built-in
// depth-and-normals shader gives for the opaque objects (view-space normal and view depth packed
// into one RGBA8 texel, see platform/gfx/depth_normals_packing.h; zero where nothing opaque is). Its pass has the camera clear the texture and write it as
// a second output of its own drawing of the opaque objects; where the camera cannot, the pass
// clears it and draws the opaque objects into it itself before the camera draws them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets_types.h"
#include "platform/gfx/render_pipeline.h"
#include "render/render_handles.h"

class DepthNormalsFeature : public platform::gfx::RendererFeature {
public:
    static constexpr const char* kTextureName = "_DepthNormalsTexture";
    static constexpr const char* kShaderTag = "DepthOnly";

    class RenderPass : public platform::gfx::RenderPass {
    public:
        // Keeps `overrideMaterial`, tags its drawing "DepthOnly", takes the opaque range on all
        // layers and names its target "_DepthNormalsTexture".
        explicit RenderPass(platform::core::Material overrideMaterial);

        platform::core::Material material;
        render::RenderTargetHandle destinationHandle;
        std::vector<std::string> shaderTags;
        render::FilteringSettings filteringSettings;

        // Takes the camera-sized target and makes it the global texture; asks the camera to clear
        // it and fill it alongside its opaque objects, else clears it to black.
        void configure(platform::gfx::CameraRenderContext& context) override;
        // Where the camera does not fill it: draws the visible opaque objects through `material` into it.
        void execute(platform::gfx::CameraRenderContext& context) override;
        // Gives the target back.
        void frameCleanup(platform::gfx::CameraRenderContext& context) override;

    private:
        platform::gfx::RenderTarget* m_target = nullptr;
        bool m_alongside = false;
    };

    std::unique_ptr<RenderPass> renderPass;

    // Builds the override material and the pass, which runs after the pre-passes (200).
    void create() override;
    // Enqueues the pass for every camera.
    void addRenderPasses(platform::gfx::PassQueue& renderer, platform::gfx::CameraRenderContext& context) override;
};
