// The drawing device's render targets: framebuffers with a colour texture and an optional depth
// buffer, the trade of colour images between two, and reading their pixels back.
#include "platform/gfx/gpu_device.h"

#include <utility>

#include "platform/gfx/gpu_device_gl.h"

namespace platform::gfx {

// The record is filled locally and enters m_targets only once the framebuffer has proved complete,
// so a failure returns an empty handle and leaves no table entry. Each side of the size is raised
// to at least 1: a request for 0x256 makes a 1x256 target, and that raised size is what later
// viewports, swaps and reads use.
RenderTargetHandle Device::createRenderTarget(const RenderTargetDesc& desc) {
    TargetRecord r;
    r.desc = desc;
    r.desc.size = glm::max(desc.size, glm::ivec2(1));
    r.colour = createTexture({r.desc.size, desc.format, desc.linearFilter ? TextureFilter::Linear : TextureFilter::Nearest,
                              TextureWrap::Clamp},
                             nullptr);
    if (!r.colour) return {};
    const GLuint previous = gl_detail::boundDrawFramebuffer();
    glGenFramebuffers(1, &r.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName(r.colour), 0);
    if (desc.depthBits > 0) {
        glGenRenderbuffers(1, &r.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, r.depth);
        // Up to 16 bits gives a 16-bit buffer and anything more gives 24, so a request for 32
        // still gets 24.
        glRenderbufferStorage(GL_RENDERBUFFER, desc.depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              r.desc.size.x, r.desc.size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, r.depth);
    }
    // GL checks whatever framebuffer is bound, so the status must be asked for before the previous
    // one is put back.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (!complete) {
        glDeleteFramebuffers(1, &r.framebuffer);
        if (r.depth) glDeleteRenderbuffers(1, &r.depth);
        destroy(r.colour);
        return {};
    }
    return m_targets.add(r);
}

// A handle that is not live is ignored. The table entry goes last because r points into it, and
// the texture freed is the one the target holds now, which after swapColour is not the one it was
// made with.
void Device::destroy(RenderTargetHandle target) {
    const TargetRecord* r = m_targets.find(target);
    if (!r) return;
    glDeleteFramebuffers(1, &r->framebuffer);
    if (r->depth) glDeleteRenderbuffers(1, &r->depth);
    destroy(r->colour);
    m_targets.remove(target);
}

// The answer changes when swapColour trades images, so ask again after a swap instead of keeping
// the handle.
TextureHandle Device::colourOf(RenderTargetHandle target) const {
    const TargetRecord* r = m_targets.find(target);
    return r ? r->colour : TextureHandle{};
}

// The viewport is not part of a framebuffer's state in GL, so it is set here to cover the whole
// target. A dead handle is counted as refused and leaves the previous binding in place.
bool Device::bindRenderTarget(RenderTargetHandle target) {
    const TargetRecord* r = m_targets.find(target);
    if (!r) {
        ++m_counters.refused;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, r->framebuffer);
    glViewport(0, 0, r->desc.size.x, r->desc.size.y);
    return true;
}

bool Device::swapColour(RenderTargetHandle a, RenderTargetHandle b) {
    TargetRecord* ra = m_targets.find(a);
    TargetRecord* rb = m_targets.find(b);
    if (!ra || !rb) {
        ++m_counters.refused;
        return false;
    }
    // Each framebuffer keeps its own description and depth buffer, so the traded images must match
    // in size and format. Filtering may differ. A mismatch, or a target paired with itself,
    // returns false without counting as refused.
    if (ra == rb || ra->desc.size != rb->desc.size || ra->desc.format != rb->desc.format) return false;
    // The handles are traded before the loop, which then attaches to each framebuffer the image
    // its record now names; no pixels are copied.
    std::swap(ra->colour, rb->colour);
    const GLuint previous = gl_detail::boundDrawFramebuffer();
    for (TargetRecord* t : {ra, rb}) {
        const GLuint colour = glName(t->colour);
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        // The image takes on the filtering of the target it now belongs to.
        bindForEditing(colour);
        setFilter(t->desc.linearFilter ? TextureFilter::Linear : TextureFilter::Nearest);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    return true;
}

// On success the target stays bound for reading, and the caller must bind `previous` again when
// done. The draw binding is untouched, so reading does not redirect drawing.
bool Device::readFrom(RenderTargetHandle target, glm::ivec2& size, uint32_t& previous) {
    const TargetRecord* r = m_targets.find(target);
    if (!r) {
        ++m_counters.refused;
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    previous = static_cast<uint32_t>(bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r->framebuffer);
    size = r->desc.size;
    return true;
}

bool Device::readPixels(RenderTargetHandle target, std::vector<uint8_t>& rgba) {
    glm::ivec2 size;
    uint32_t previous = 0;
    if (!readFrom(target, size, previous)) return false;
    readBoundFramebuffer(size, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, previous);
    return true;
}

// Gives four floats per pixel, the bottom row first as GL orders them: a 64x64 target fills 16384
// floats.
bool Device::readFloats(RenderTargetHandle target, std::vector<float>& rgba) {
    glm::ivec2 size;
    uint32_t previous = 0;
    if (!readFrom(target, size, previous)) return false;
    rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_FLOAT, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, previous);
    return true;
}

// Reads from whatever is bound for reading, starting at its lower left corner, so the caller
// chooses the source by binding it first.
void Device::readBoundFramebuffer(glm::ivec2 size, std::vector<uint8_t>& rgba) {
    size = glm::max(size, glm::ivec2(1));
    rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace platform::gfx
