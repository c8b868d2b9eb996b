// A renderer feature that fills the global texture "_DepthNormalsTexture" with what the built-in
// depth-and-normals shader gives for the opaque objects (view-space normal in rgb, view depth in
// alpha, zero where nothing opaque is). Its pass runs before the camera draws its opaque objects
// and has the camera write the texture as a second output of that drawing; where the camera
// cannot, the pass draws the opaque objects into it itself.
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

        // Takes the camera-sized target, makes it the global texture and clears it to black.
        void configure(platform::gfx::CameraRenderContext& context) override;
        // Has the visible opaque objects drawn through `material` into it: alongside the camera's
        // own drawing of them when it can, else here.
        void execute(platform::gfx::CameraRenderContext& context) override;
        // Gives the target back.
        void frameCleanup(platform::gfx::CameraRenderContext& context) override;

    private:
        platform::gfx::RenderTarget* m_target = nullptr;
    };

    std::unique_ptr<RenderPass> renderPass;

    // Builds the override material and the pass, which runs after the pre-passes (200).
    void create() override;
    // Enqueues the pass for every camera.
    void addRenderPasses(platform::gfx::PassQueue& renderer, platform::gfx::CameraRenderContext& context) override;
};
