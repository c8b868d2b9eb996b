// An off-screen image that a camera draws into instead of the screen: its size and depth buffer.
// It is plain data here; the renderer makes and keeps its GPU side on first use.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

namespace platform::scene {

class RenderTexture {
public:
    // What the renderer keeps for a texture (its framebuffer); freed with the texture or by release().
    struct GpuSide {
        virtual ~GpuSide() = default;
    };

    // `size` is clamped to at least one pixel a side; `depthBits` 0 means no depth buffer.
    RenderTexture(glm::ivec2 size, int depthBits);

    glm::ivec2 size() const { return m_size; }
    int depthBits() const { return m_depthBits; }

    // The renderer's side of this texture, or null before the first draw into it / after release.
    GpuSide* gpu() const { return m_gpu.get(); }
    void setGpu(std::unique_ptr<GpuSide> gpu) { m_gpu = std::move(gpu); }
    // Frees the GPU side at once (it needs the renderer's context current); the size stays.
    void release() { m_gpu.reset(); }

private:
    glm::ivec2 m_size;
    int m_depthBits;
    std::unique_ptr<GpuSide> m_gpu;
};

} // namespace platform::scene
