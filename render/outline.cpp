#include "render/outline.h"

#include <string>

#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/render_pipeline.h"

namespace render {

namespace {

const char* kOutlineFragment = R"(
uniform sampler2D _DepthNormalsTexture;
uniform vec4 _BaseColor;

// The ink over the camera's image by its coverage; none where there is no edge.
vec4 overlay() {
    // The texture is the image's size, so each texel is read as it is (clamped at the edges).
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(_DepthNormalsTexture, 0));
    vec4 c = texture(_DepthNormalsTexture, uv);
    vec4 l = textureOffset(_DepthNormalsTexture, uv, ivec2(-1, 0));
    vec4 r = textureOffset(_DepthNormalsTexture, uv, ivec2(1, 0));
    vec4 d = textureOffset(_DepthNormalsTexture, uv, ivec2(0, -1));
    vec4 u = textureOffset(_DepthNormalsTexture, uv, ivec2(0, 1));
    // Inverse depth changes linearly across a flat face on screen, so its second difference is
    // zero inside a face, however steeply it is seen, and large across a silhouette; it is taken
    // relative to the nearest of the five. Inverse depth (times 8) is e / (1 - e), 0 where
    // nothing is drawn (infinitely far): with a = 1 - e the differences are put over common
    // denominators, leaving one division instead of six.
    float ec = depthCode(c), ac = 1.0 - ec;
    vec4 e = vec4(depthCode(l), depthCode(r), depthCode(d), depthCode(u));
    vec4 a = 1.0 - e;
    float across = (e.x * a.y + e.y * a.x) * ac - 2.0 * ec * a.x * a.y; // (il + ir - 2 ic) a.x a.y ac
    float down = (e.z * a.w + e.w * a.z) * ac - 2.0 * ec * a.z * a.w;
    float acrossUnder = a.x * a.y, downUnder = a.z * a.w;
    float nearest = max(ec, max(max(e.x, e.y), max(e.z, e.w))); // the largest code is the nearest
    float depthEdge = nearest > 0.0 ? (abs(across) * downUnder + abs(down) * acrossUnder) * (1.0 - nearest) /
                                          (acrossUnder * downUnder * ac * nearest)
                                    : 0.0;
    // Most pixels are inside a face: no step in depth, and packed normals so close to the
    // centre's that they cannot turn by the crease threshold (unpacking moves a normal by at most
    // sqrt(18) times the largest step of its packed components, doubled from [0, 1] to [-1, 1];
    // a bend of 0.2 is a step of 0.63). Those leave before the normals are unpacked.
    vec2 step = max(max(abs(l.xy - c.xy), abs(r.xy - c.xy)), max(abs(d.xy - c.xy), abs(u.xy - c.xy)));
    if (depthEdge < 0.12 && max(step.x, step.y) < 0.07) OVERLAY_KEEP;
    // The bend to each neighbour where something is drawn there: 1 - cos of the angle between.
    vec3 nc = unpackNormalUnscaled(c);
    vec3 nl = unpackNormalUnscaled(l), nr = unpackNormalUnscaled(r);
    vec3 nd = unpackNormalUnscaled(d), nu = unpackNormalUnscaled(u);
    vec4 lengths = vec4(dot(nl, nl), dot(nr, nr), dot(nd, nd), dot(nu, nu)) * dot(nc, nc);
    vec4 cosines = vec4(dot(nc, nl), dot(nc, nr), dot(nc, nd), dot(nc, nu)) * inversesqrt(lengths);
    vec4 bends = (1.0 - cosines) * vec4(greaterThan(e, vec4(0.0)));
    float bend = ec > 0.0 ? max(max(bends.x, bends.y), max(bends.z, bends.w)) : 0.0;
    float edge = max(smoothstep(0.12, 0.3, depthEdge), smoothstep(0.2, 0.45, bend));
    return vec4(_BaseColor.rgb, edge * _BaseColor.a);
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
            float e = depthCode(t);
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
    const std::string packing = platform::gfx::kDepthNormalsPackingGlsl;
    pipeline.registerBlitShader(kOutlineShader, packing + kOutlineFragment, platform::gfx::RenderPipeline::BlitKind::Overlay,
                                tile + packing + kOutlineTileTest);
}

std::shared_ptr<const platform::core::Material> outlineMaterial(platform::core::Color ink) {
    auto m = std::make_shared<platform::core::Material>();
    m->name = "Outline";
    m->shader = kOutlineShader;
    m->baseColor = ink;
    return m;
}

} // namespace render
