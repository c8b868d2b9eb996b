// The drawing device's textures: made from pixels of any of its formats, filtered, wrapped.
#include "platform/gfx/gpu_device.h"

#include "platform/gfx/gpu_device_gl.h"

namespace platform::gfx {

using gl_detail::pixelFormat;

// GL is asked once and the answer kept, with 0 standing for not asked yet. A query that yields
// nothing is stored as 1, after which createTexture accepts only 1x1.
int Device::maxTextureSize() {
    if (m_maxTextureSize == 0) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        m_maxTextureSize = largest > 0 ? largest : 1;
    }
    return m_maxTextureSize;
}

// Acts on the texture bound to GL_TEXTURE_2D, so callers bind theirs first. Magnifying has no
// mipmap modes in GL, so Mipmapped magnifies as plain linear.
void Device::setFilter(TextureFilter filter) {
    const GLint magnify = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint minify = filter == TextureFilter::Mipmapped ? GL_LINEAR_MIPMAP_LINEAR : magnify;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
}

// A size out of range is refused before any GL object exists. Null pixels reserve storage with
// undefined contents, which is how createRenderTarget gets its colour image.
TextureHandle Device::createTexture(const TextureDesc& desc, const void* pixels) {
    const int largest = maxTextureSize();
    if (desc.size.x < 1 || desc.size.y < 1 || desc.size.x > largest || desc.size.y > largest) return {};
    TextureRecord r;
    r.size = desc.size;
    glGenTextures(1, &r.name);
    bindForEditing(r.name);
    const gl_detail::PixelFormat f = pixelFormat(desc.format);
    // Rows are tightly packed, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, desc.size.x, desc.size.y, 0, f.format, f.type, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The smaller levels are made from level 0, so this must follow the upload; without them a
    // mipmapped filter would find the texture incomplete.
    if (desc.filter == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    setFilter(desc.filter);
    const GLint wrap = desc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return m_texturesMade.add(r);
}

TextureHandle Device::createTexture(glm::ivec2 size, const uint8_t* rgba, TextureFilter filter) {
    return createTexture(TextureDesc{size, TextureFormat::Rgba8, filter, TextureWrap::Repeat}, rgba);
}

void Device::destroy(TextureHandle texture) {
    const TextureRecord* r = m_texturesMade.find(texture);
    if (!r) return;
    // GL may give a freed name to the next texture, and a remembered binding would then wrongly
    // match the newcomer.
    for (uint32_t& bound : m_textures)
        if (bound == r->name) bound = kUnknown;
    glDeleteTextures(1, &r->name);
    m_texturesMade.remove(texture);
}

// A live texture is at least 1x1, so a zero size can only mean a dead handle.
glm::ivec2 Device::textureSize(TextureHandle texture) const {
    const TextureRecord* r = m_texturesMade.find(texture);
    return r ? r->size : glm::ivec2(0);
}

} // namespace platform::gfx
