// The GLSL dialect of the build and the version line that goes in front of every shader: the
// renderer's shaders are written once for both dialects, with no #version line of their own.
#pragma once

#include <string>
#include <string_view>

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

} // namespace platform::gfx
