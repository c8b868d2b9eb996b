#include "render/outline.h"

#include <string>

#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/render_pipeline.h"

namespace render {

namespace {

const char* kOutlineFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _DepthNormalsTexture;
uniform vec4 _BaseColor;
out vec4 fragColor;

// Nothing drawn unpacks to an inverse depth of 0: infinitely far.
float crease(vec3 c, vec4 t) { return unpackInverseDepth(t) > 0.0 ? 1.0 - dot(c, unpackNormal(t)) : 0.0; }

// The blit covers its target pixel for pixel, so each texel is fetched directly (the source and
// the texture are the target's size), clamped at the edges as the samplers would.
vec4 depthNormalsAt(ivec2 p, ivec2 last) { return texelFetch(_DepthNormalsTexture, clamp(p, ivec2(0), last), 0); }

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(_DepthNormalsTexture, 0) - 1;
    vec4 src = texelFetch(_MainTex, clamp(p, ivec2(0), textureSize(_MainTex, 0) - 1), 0);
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
    float bend = 0.0;
    if (ic > 0.0) {
        vec3 n = unpackNormal(c);
        bend = max(max(crease(n, l), crease(n, r)), max(crease(n, d), crease(n, u)));
    }
    float edge = max(smoothstep(0.12, 0.3, depthEdge), smoothstep(0.2, 0.45, bend));
    fragColor = vec4(mix(src.rgb, _BaseColor.rgb, edge * _BaseColor.a), src.a);
}
)";

} // namespace

void registerOutlineShader(platform::gfx::RenderPipeline& pipeline) {
    pipeline.registerBlitShader(kOutlineShader,
                                std::string(platform::gfx::kDepthNormalsPackingGlsl) + kOutlineFragment);
}

std::shared_ptr<const platform::core::Material> outlineMaterial(platform::core::Color ink) {
    auto m = std::make_shared<platform::core::Material>();
    m->name = "Outline";
    m->shader = kOutlineShader;
    m->baseColor = ink;
    return m;
}

} // namespace render
