// A render-pipeline feature for tests: its pass, after the opaque objects, keeps a copy of
// "_DepthNormalsTexture" as the last camera drawn left it, decoded texel by texel on request.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/camera_frame.h"
#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/render_target.h"
#include "render/depth_normals_feature.h"

namespace render_test {

class DepthNormalsProbe : public platform::gfx::RendererFeature {
public:
    struct Pass : platform::gfx::RenderPass {
        std::vector<float> pixels; // rows from the bottom, 4 packed channels a pixel
        glm::ivec2 size{0};
        void execute(platform::gfx::CameraRenderContext& context) override {
            platform::gfx::RenderTarget* t = context.globalTexture(DepthNormalsFeature::kTextureName);
            if (!t) return;
            pixels = t->readFloats();
            size = t->size();
        }
        // The decoded texel (view normal, view depth) at screen position `p`, bottom-left origin.
        glm::vec4 at(glm::vec2 p) const {
            const size_t i = (static_cast<size_t>(p.y) * size.x + static_cast<size_t>(p.x)) * 4;
            return platform::gfx::unpackDepthNormal({pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]});
        }
    };
    Pass pass;
    void create() override { pass.renderPassEvent = platform::gfx::RenderPassEvent::AfterRenderingOpaques; }
    void addRenderPasses(platform::gfx::PassQueue& queue, platform::gfx::CameraRenderContext&) override {
        queue.enqueuePass(pass);
    }
};

} // namespace render_test
