// An off-screen framebuffer: a colour texture of a given size and format with an optional depth
// buffer, drawn into instead of the screen and read back as an image (rows from the top).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include <cstdint>
#include "platform/gfx/png_file.h"
#include "platform/scene/render_texture.h"

namespace platform::gfx {

class Device;

// The colour formats the renderer's targets use.
enum class TargetFormat { Rgba8, RgbaFloat16 };

class RenderTarget : public scene::RenderTexture::GpuSide {
public:
    RenderTarget() = default;
    ~RenderTarget() override;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the framebuffer at `size` (at least one pixel a side) when any of the three
    // differ from what it has; `depthBits` 0 gives no depth buffer. Needs a current GL context.
    // False (and an empty target) when the driver refuses the combination.
    bool ensure(glm::ivec2 size, int depthBits, TargetFormat format = TargetFormat::Rgba8, bool linearFilter = false);
    // The same on the drawing device that draws the frame (the one current GL context, for now).
    bool ensure(Device& /*device*/, glm::ivec2 size, int depthBits, TargetFormat format = TargetFormat::Rgba8,
                bool linearFilter = false) {
        return ensure(size, depthBits, format, linearFilter);
    }
    // Frees the GL objects now.
    void release();

    bool ready() const { return m_fbo != 0; }
    glm::ivec2 size() const { return m_size; }
    uint32_t framebuffer() const { return m_fbo; }
    uint32_t colourTexture() const { return m_colour; }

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

private:
    uint32_t m_fbo = 0, m_colour = 0, m_depth = 0;
    glm::ivec2 m_size{0};
    int m_depthBits = 0;
    TargetFormat m_format = TargetFormat::Rgba8;
    bool m_linear = false;
};

// The RGBA pixels of the bound read framebuffer's rectangle (0, 0, size), flipped to rows from the
// top as PNG files want them.
Image readFramebuffer(glm::ivec2 size);
// Turns `rgba` rows from the bottom (GL's order) of `size` into rows from the top, in place.
void flipRows(std::vector<uint8_t>& rgba, glm::ivec2 size);

// The render target behind `texture`, made on first use and remade when its size changed.
// Null when the driver refuses it.
RenderTarget* targetOf(scene::RenderTexture& texture, Device* device = nullptr);

} // namespace platform::gfx
