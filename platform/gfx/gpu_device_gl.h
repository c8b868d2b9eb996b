// Inside the drawing device only: the GL header and the translations from the device's plain
// enums to GL's, shared by its source files.
#pragma once

#include "platform/gfx/gl.h"
#include "platform/gfx/gpu_device.h"

namespace platform::gfx::gl_detail {

struct PixelFormat {
    GLint internal;
    GLenum format, type;
    int bytesPerPixel;
};

inline PixelFormat pixelFormat(TextureFormat f) {
    switch (f) {
    case TextureFormat::RgbaFloat16: return {GL_RGBA16F, GL_RGBA, GL_FLOAT, 16};
    case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case TextureFormat::Rgba8: break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

// The bound draw framebuffer, to put back after a framebuffer was bound for editing.
inline GLuint boundDrawFramebuffer() {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    return static_cast<GLuint>(previous);
}

} // namespace platform::gfx::gl_detail
