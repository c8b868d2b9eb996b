// How "_DepthNormalsTexture" holds a view-space normal and a view depth in one RGBA8 texel: the
// normal folded onto an octahedron in rg, the depth as 16 bits over ba. Eight-bit texels are far
// cheaper than half floats to write and to fetch on software rasterisers. The GLSL is shared by
// the writers and the readers; unpackDepthNormal() is its twin for texels read back to the CPU.
#pragma once

#include <glm/vec4.hpp>

namespace platform::gfx {

// GLSL with no #version line, to be put before a shader's main():
//   vec4 packDepthNormal(vec3 n, float depth)  - n a unit normal, depth > 0 in world units
//   vec3 unpackNormal(vec4 t)                  - the unit normal; meaningless where nothing is drawn
//   float unpackInverseDepth(vec4 t)           - proportional to 1 / depth; 0 where nothing is drawn
//   float unpackDepth(vec4 t)                  - the depth; 0 where nothing is drawn
// and cheaper forms for readers of many texels a pixel:
//   vec3 unpackNormalUnscaled(vec4 t)          - the normal before normalize() (never zero)
//   float depthCode(vec4 t)                    - e = 1 / (1 + depth / 8), 0 where nothing is drawn,
//                                                so that the inverse depth (times 8) is e / (1 - e)
// A texel left at the clear value, all zero, means nothing opaque was drawn there.
extern const char* const kDepthNormalsPackingGlsl;

// The normal in xyz and the view depth in w of `texel` (channels in [0, 1], as read back from the
// texture); all zero where nothing was drawn.
glm::vec4 unpackDepthNormal(glm::vec4 texel);

} // namespace platform::gfx
