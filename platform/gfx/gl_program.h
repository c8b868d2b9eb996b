// A linked GLSL program from a vertex and a fragment source, with its uniform locations looked up
// once by name. Needs a current GL context for its whole life. The sources are written once for
// both dialects, with no #version line: the program puts the build's in front.
#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/gl.h"

namespace platform::gfx {

// GLSL 3.30 core on the desktop; GLSL ES 3.00 (WebGL2) when built with SCENTSTACK_GLES.
enum class ShaderDialect { Desktop, Es };
#ifdef SCENTSTACK_GLES
inline constexpr ShaderDialect kShaderDialect = ShaderDialect::Es;
#else
inline constexpr ShaderDialect kShaderDialect = ShaderDialect::Desktop;
#endif

// `body` (shader source without a #version line) as `dialect` compiles it: the version line
// first, and for ES the precision the desktop dialect has by default (high for floats, integers
// and samplers alike, so both dialects compute the same).
std::string shaderSource(std::string_view body, ShaderDialect dialect = kShaderDialect);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links the sources (without #version lines) in `dialect`; on failure returns
    // false and puts the compiler's log in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error,
               ShaderDialect dialect = kShaderDialect);
    GLuint id() const { return m_id; }
    // The location of uniform `name` (-1 when the program has none of that name).
    GLint uniform(const char* name) const { return glGetUniformLocation(m_id, name); }

private:
    GLuint m_id = 0;
};

} // namespace platform::gfx
