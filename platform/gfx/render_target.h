// An off-screen framebuffer of the drawing device: a colour texture of a given size and format
// with an optional depth buffer, drawn into instead of the screen and read back as an image (rows
// from the top). It keeps the device's handle and remakes it when asked for another size.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include <cstdint>
#include "platform/core/liveness.h"
#include "platform/gfx/gpu_device.h"
#include "platform/gfx/png_file.h"
#include "platform/scene/render_texture.h"

namespace platform::gfx {

// The colour formats the renderer's targets use.
using TargetFormat = TextureFormat;

class RenderTarget : public scene::RenderTexture::GpuSide {
public:
    RenderTarget() = default;
    ~RenderTarget() override;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the framebuffer on `device` at `size` (at least one pixel a side) when any of
    // these differ from what it has; `depthBits` 0 gives no depth buffer. False (and an empty
    // target) when the driver refuses the combination.
    bool ensure(Device& device, glm::ivec2 size, int depthBits, TargetFormat format = TargetFormat::Rgba8,
                bool linearFilter = false);
    // Frees the framebuffer now.
    void release();

    // False when empty, and when its device is gone.
    bool ready() const;
    glm::ivec2 size() const { return m_size; }
    RenderTargetHandle handle() const { return m_handle; }
    // The colour image, to sample from (empty when not ready).
    TextureHandle colour() const;
    // GL's names of the framebuffer and its colour texture, for code that still calls GL itself
    // (the camera frame's passes); 0 when not ready.
    uint32_t framebuffer() const;
    uint32_t colourTexture() const;

    // Binds the framebuffer for drawing and sets the viewport to all of it.
    void bind() const;
    // Trades colour images with `other` (same size and format; each keeps its own depth buffer and
    // filtering), so a full-screen pass can hand its result over without a copy. False, and
    // nothing traded, when the two do not match.
    bool swapColour(RenderTarget& other);

    // The colour of the whole target as 8-bit RGBA, rows from the top.
    Image readPixels() const;
    // The colour of the whole target as floats, rows from the bottom (GL's order), 4 per pixel.
    std::vector<float> readFloats() const;

    // The device it was made on; null before, and once the device is gone.
    Device* device() const { return m_deviceAlive && m_deviceAlive->alive ? m_device : nullptr; }

private:

    Device* m_device = nullptr;
    std::shared_ptr<core::Liveness> m_deviceAlive;
    RenderTargetHandle m_handle;
    glm::ivec2 m_size{0};
    int m_depthBits = 0;
    TargetFormat m_format = TargetFormat::Rgba8;
    bool m_linear = false;
};

// Turns `rgba` rows from the bottom (GL's order) of `size` into rows from the top, in place.
void flipRows(std::vector<uint8_t>& rgba, glm::ivec2 size);

// The render target behind `texture` on `device`, made on first use and remade when its size
// changed; null when the driver refuses it. Without a device, on the device of the target made
// before (null when there is none).
RenderTarget* targetOf(scene::RenderTexture& texture, Device* device = nullptr);

} // namespace platform::gfx
