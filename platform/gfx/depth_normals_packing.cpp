#include "platform/gfx/depth_normals_packing.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace platform::gfx {

// The depth is kept as e = 1 / (1 + depth / 8): near depths get most of the 16 bits, where a
// step in depth shows most on screen, and e / (1 - e) is the inverse depth (times 8) that the
// outline compares. e = 0 is kept for "nothing drawn".
const char* const kDepthNormalsPackingGlsl = R"(
const float kDepthNormalsScale = 8.0;
vec2 octSign(vec2 v) { return vec2(v.x >= 0.0 ? 1.0 : -1.0, v.y >= 0.0 ? 1.0 : -1.0); }
vec4 packDepthNormal(vec3 n, float depth) {
    vec2 p = n.xy / (abs(n.x) + abs(n.y) + abs(n.z));
    if (n.z < 0.0) p = (1.0 - abs(p.yx)) * octSign(p);
    float e = clamp(floor(65535.0 / (1.0 + max(depth, 0.0) / kDepthNormalsScale) + 0.5), 1.0, 65534.0);
    float hi = floor(e / 256.0);
    return vec4(p * 0.5 + 0.5, hi / 255.0, (e - hi * 256.0) / 255.0);
}
vec3 unpackNormalUnscaled(vec4 t) {
    vec2 f = t.xy * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    n.xy -= octSign(n.xy) * max(-n.z, 0.0);
    return n;
}
vec3 unpackNormal(vec4 t) { return normalize(unpackNormalUnscaled(t)); }
float depthCode(vec4 t) { return dot(t.zw, vec2(65280.0, 255.0) / 65535.0); }
float packedDepthCode(vec4 t) { return (floor(t.z * 255.0 + 0.5) * 256.0 + floor(t.w * 255.0 + 0.5)) / 65535.0; }
float unpackInverseDepth(vec4 t) { float e = packedDepthCode(t); return e / (1.0 - e); }
float unpackDepth(vec4 t) { float e = packedDepthCode(t); return e > 0.0 ? kDepthNormalsScale * (1.0 - e) / e : 0.0; }
)";

namespace {
constexpr float kScale = 8.0f;
float octSign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float byte(float c) { return std::floor(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

glm::vec4 unpackDepthNormal(glm::vec4 texel) {
    const float e = (byte(texel.z) * 256.0f + byte(texel.w)) / 65535.0f;
    if (e <= 0.0f) return glm::vec4(0.0f);
    const float fx = texel.x * 2.0f - 1.0f, fy = texel.y * 2.0f - 1.0f;
    glm::vec3 n(fx, fy, 1.0f - std::abs(fx) - std::abs(fy));
    const float fold = std::max(-n.z, 0.0f);
    n.x -= octSign(n.x) * fold;
    n.y -= octSign(n.y) * fold;
    return glm::vec4(glm::normalize(n), kScale * (1.0f - e) / e);
}

} // namespace platform::gfx
