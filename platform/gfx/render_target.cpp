/*
 * Owns one framebuffer of a device through a handle and remakes it when the wanted settings
 * change. Each call that needs the device goes through device(), which gives null once the device
 * is gone, so a target that outlives it turns empty instead of touching it. targetOf() ties such a
 * target to a scene texture, which then owns it.
 */
#include "platform/gfx/render_target.h"

#include <algorithm>
#include <memory>

namespace platform::gfx {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    // With the device gone there is nothing left to destroy, and the handle is just forgotten.
    if (Device* d = device()) d->destroy(m_handle);
    m_handle = {};
    m_size = glm::ivec2(0);
}

bool RenderTarget::ready() const { return device() && m_handle; }

bool RenderTarget::ensure(Device& device, glm::ivec2 size, int depthBits, TargetFormat format, bool linearFilter) {
    size = glm::max(size, glm::ivec2(1));
    if (ready() && m_device == &device && size == m_size && depthBits == m_depthBits && format == m_format &&
        linearFilter == m_linear)
        return true;
    // Must come before m_device changes: the old handle belongs to the old device.
    release();
    m_device = &device;
    m_deviceAlive = device.liveness();
    m_depthBits = depthBits;
    m_format = format;
    m_linear = linearFilter;
    m_handle = device.createRenderTarget({size, depthBits, format, linearFilter});
    // The size stays 0 and the handle empty after a refusal, so the next call tries again.
    if (!m_handle) return false;
    m_size = size;
    return true;
}

TextureHandle RenderTarget::colour() const {
    const Device* d = device();
    return d ? d->colourOf(m_handle) : TextureHandle{};
}

uint32_t RenderTarget::framebuffer() const {
    const Device* d = device();
    return d ? d->glName(m_handle) : 0;
}

uint32_t RenderTarget::colourTexture() const {
    const Device* d = device();
    return d ? d->glName(d->colourOf(m_handle)) : 0;
}

void RenderTarget::bind() const {
    if (Device* d = device()) d->bindRenderTarget(m_handle);
}

bool RenderTarget::swapColour(RenderTarget& other) {
    Device* d = device();
    // Handles mean something only on their own device, so both targets must share it.
    if (!d || &other == this || other.device() != d) return false;
    return d->swapColour(m_handle, other.m_handle);
}

Image RenderTarget::readPixels() const {
    Image image;
    Device* d = device();
    if (!d || !d->readPixels(m_handle, image.rgba)) return image;
    image.size = m_size;
    flipRows(image.rgba, image.size);
    return image;
}

std::vector<float> RenderTarget::readFloats() const {
    std::vector<float> out;
    if (Device* d = device()) d->readFloats(m_handle, out);
    return out;
}

// Swaps rows from the outside in: of three rows, 0 and 2 trade places and 1 stays. `rgba` must
// hold size.x * size.y * 4 bytes; a height of 0 or 1 changes nothing.
void flipRows(std::vector<uint8_t>& rgba, glm::ivec2 size) {
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row), rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

RenderTarget* targetOf(scene::RenderTexture& texture, Device* device) {
    auto* target = dynamic_cast<RenderTarget*>(texture.gpu());
    // Has to be read before a new target is made, as a fresh one has no device yet.
    if (!device) device = target ? target->device() : nullptr;
    if (!device) return nullptr;
    if (!target) {
        auto made = std::make_unique<RenderTarget>();
        target = made.get();
        texture.setGpu(std::move(made));
    }
    if (!target->ensure(*device, texture.size(), texture.depthBits())) return nullptr;
    return target;
}

} // namespace platform::gfx
