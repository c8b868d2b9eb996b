/*
 * Puts a dialect's header text in front of a shader body; GLSL allows nothing but blanks and
 * comments before #version, so the header has to start the string.
 */
#include "platform/gfx/shader_dialect.h"

namespace platform::gfx {

std::string shaderSource(std::string_view body, ShaderDialect dialect) {
    std::string out = dialect == ShaderDialect::Es ? "#version 300 es\n"
                                                      "precision highp float;\n"
                                                      "precision highp int;\n"
                                                      "precision highp sampler2D;\n"
                                                    : "#version 330 core\n";
    out += body;
    return out;
}

} // namespace platform::gfx
