#include "platform/gfx/render_target.h"

#include "platform/gfx/gl.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::gfx {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_colour) glDeleteTextures(1, &m_colour);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_fbo = m_colour = m_depth = 0;
    m_size = glm::ivec2(0);
}

bool RenderTarget::ensure(glm::ivec2 size, int depthBits, TargetFormat format, bool linearFilter) {
    size = glm::max(size, glm::ivec2(1));
    if (m_fbo && size == m_size && depthBits == m_depthBits && format == m_format && linearFilter == m_linear) return true;
    release();
    m_depthBits = depthBits;
    m_format = format;
    m_linear = linearFilter;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &m_colour);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    if (format == TargetFormat::RgbaFloat16)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.x, size.y, 0, GL_RGBA, GL_FLOAT, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        release();
        return false;
    }
    m_size = size;
    return true;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size.x, m_size.y);
}

bool RenderTarget::swapColour(RenderTarget& other) {
    if (!ready() || !other.ready() || &other == this || m_size != other.m_size || m_format != other.m_format) return false;
    std::swap(m_colour, other.m_colour);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    for (RenderTarget* t : {this, &other}) {
        glBindFramebuffer(GL_FRAMEBUFFER, t->m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->m_colour, 0);
        glBindTexture(GL_TEXTURE_2D, t->m_colour);
        const GLint filter = t->m_linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

Image RenderTarget::readPixels() const {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    Image image = readFramebuffer(m_size);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

std::vector<float> RenderTarget::readFloats() const {
    std::vector<float> out(static_cast<size_t>(m_size.x) * static_cast<size_t>(m_size.y) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_size.x, m_size.y, GL_RGBA, GL_FLOAT, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return out;
}

void flipRows(std::vector<uint8_t>& rgba, glm::ivec2 size) {
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row), rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

Image readFramebuffer(glm::ivec2 size) {
    Image image;
    image.size = glm::max(size, glm::ivec2(1));
    image.rgba.resize(static_cast<size_t>(image.size.x) * static_cast<size_t>(image.size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.size.x, image.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows start at the bottom.
    flipRows(image.rgba, image.size);
    return image;
}

RenderTarget* targetOf(scene::RenderTexture& texture, Device* /*device*/) {
    auto* target = dynamic_cast<RenderTarget*>(texture.gpu());
    if (!target) {
        auto made = std::make_unique<RenderTarget>();
        target = made.get();
        texture.setGpu(std::move(made));
    }
    if (!target->ensure(texture.size(), texture.depthBits())) return nullptr;
    return target;
}

} // namespace platform::gfx
