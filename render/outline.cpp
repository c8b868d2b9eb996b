#include "render/outline.h"

#include <string>

#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/render_pipeline.h"

namespace render {

namespace {

const char* kOutlineFragment = R"(
uniform sampler2D _DepthNormalsTexture;
uniform vec4 _BaseColor;
out vec4 fragColor;

// Nothing drawn unpacks to an inverse depth of 0: infinitely far.
float crease(vec3 c, vec4 t) { return unpackInverseDepth(t) > 0.0 ? 1.0 - dot(c, unpackNormal(t)) : 0.0; }

// The blit covers its target pixel for pixel, so each texel is fetched directly (the texture is
// the target's size), clamped at the edges as the samplers would.
vec4 depthNormalsAt(ivec2 p, ivec2 last) { return texelFetch(_DepthNormalsTexture, clamp(p, ivec2(0), last), 0); }

// An overlay: the ink is blended over the camera's image by its coverage, and a pixel with no
// edge is discarded, leaving the image as it is.
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(_DepthNormalsTexture, 0) - 1;
    vec4 c = depthNormalsAt(p, last);
    vec4 l = depthNormalsAt(p - ivec2(1, 0), last);
    vec4 r = depthNormalsAt(p + ivec2(1, 0), last);
    vec4 d = depthNormalsAt(p - ivec2(0, 1), last);
    vec4 u = depthNormalsAt(p + ivec2(0, 1), last);
    float ic = unpackInverseDepth(c), il = unpackInverseDepth(l), ir = unpackInverseDepth(r);
    float id = unpackInverseDepth(d), iu = unpackInverseDepth(u);
    // Inverse depth changes linearly across a flat face on screen, so its second difference is
    // zero inside a face, however steeply it is seen, and large across a silhouette.
    float lap = abs(il + ir - 2.0 * ic) + abs(id + iu - 2.0 * ic);
    float nearest = max(max(ic, max(il, ir)), max(id, iu));
    float depthEdge = nearest > 0.0 ? lap / nearest : 0.0;
    // Most pixels are inside a face: no step in depth, and packed normals so close to the
    // centre's that they cannot turn by the crease threshold (unpacking moves a normal by at most
    // sqrt(18) times the largest step of its packed components, doubled from [0, 1] to [-1, 1];
    // a bend of 0.2 is a step of 0.63). Those leave before the normals are unpacked.
    vec2 step = max(max(abs(l.xy - c.xy), abs(r.xy - c.xy)), max(abs(d.xy - c.xy), abs(u.xy - c.xy)));
    if (depthEdge < 0.12 && max(step.x, step.y) < 0.07) discard;
    float bend = 0.0;
    if (ic > 0.0) {
        vec3 n = unpackNormal(c);
        bend = max(max(crease(n, l), crease(n, r)), max(crease(n, d), crease(n, u)));
    }
    float edge = max(smoothstep(0.12, 0.3, depthEdge), smoothstep(0.2, 0.45, bend));
    if (edge <= 0.0) discard;
    fragColor = vec4(_BaseColor.rgb, edge * _BaseColor.a);
}
)";

// The outline's tile test: whether any pixel of an 8x8 tile can pass the early test of the
// shader above (a step in depth, or packed normals 0.07 apart), from the tile and the ring of
// texels around it. Bounds that can only be larger than what the shader computes (a little
// below its thresholds, for rounding):
// - a pixel's packed normals differ from a neighbour's by at most the spread of the region's;
// - its second difference of inverse depth along a row is the change between two successive
//   first differences, at most the spread of the first differences along the tile's rows (the
//   same for columns), and the nearest of its five texels is at least the tile's farthest.
// A flat face has the same first differences everywhere, so its tiles are passed over however
// steeply it is seen.
const char* kOutlineTileTest = R"(
uniform sampler2D _DepthNormalsTexture;
out vec4 fragColor;
const vec2 kDepthCode = vec2(65280.0, 255.0) / 65535.0;
void main() {
    ivec2 base = overlayTile() * kTile - 1;
    ivec2 last = textureSize(_DepthNormalsTexture, 0) - 1;
    vec2 normalMin = vec2(2.0), normalMax = vec2(-2.0);
    vec2 rowStep = vec2(1e30, -1e30), columnStep = vec2(1e30, -1e30);
    float farthest = 1e30;
    float above[kTile + 2];
    for (int y = 0; y < kTile + 2; ++y) {
        float left = 0.0;
        bool row = y > 0 && y <= kTile;
        for (int x = 0; x < kTile + 2; ++x) {
            vec4 t = texelFetch(_DepthNormalsTexture, clamp(base + ivec2(x, y), ivec2(0), last), 0);
            float e = dot(t.zw, kDepthCode);
            float inverse = e / (1.0 - e);
            normalMin = min(normalMin, t.xy);
            normalMax = max(normalMax, t.xy);
            bool column = x > 0 && x <= kTile;
            if (row && column) farthest = min(farthest, inverse);
            if (row && x > 0) {
                float d = inverse - left;
                rowStep = vec2(min(rowStep.x, d), max(rowStep.y, d));
            }
            if (column && y > 0) {
                float d = inverse - above[x];
                columnStep = vec2(min(columnStep.x, d), max(columnStep.y, d));
            }
            left = inverse;
            above[x] = inverse;
        }
    }
    vec2 spread = normalMax - normalMin;
    float bend = (rowStep.y - rowStep.x) + (columnStep.y - columnStep.x);
    bool depthStep = bend > 0.0 && bend >= 0.11 * farthest;
    fragColor = vec4(depthStep || max(spread.x, spread.y) >= 0.065 ? 1.0 : 0.0);
}
)";

} // namespace

void registerOutlineShader(platform::gfx::RenderPipeline& pipeline) {
    const std::string tile = "const int kTile = " + std::to_string(platform::gfx::RenderPipeline::kOverlayTile) + ";\n";
    pipeline.registerBlitShader(kOutlineShader,
                                std::string(platform::gfx::kDepthNormalsPackingGlsl) + kOutlineFragment,
                                platform::gfx::RenderPipeline::BlitKind::Overlay, tile + kOutlineTileTest);
}

std::shared_ptr<const platform::core::Material> outlineMaterial(platform::core::Color ink) {
    auto m = std::make_shared<platform::core::Material>();
    m->name = "Outline";
    m->shader = kOutlineShader;
    m->baseColor = ink;
    return m;
}

} // namespace render
