#include "render/outline.h"

#include "platform/gfx/render_pipeline.h"

namespace render {

namespace {

const char* kOutlineFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _DepthNormalsTexture;
uniform vec4 _BaseColor;
uniform vec2 _TexelSize;
out vec4 fragColor;

// Nothing drawn (depth 0) counts as infinitely far.
float inverseDepth(vec4 s) { return s.w > 0.0 ? 1.0 / s.w : 0.0; }
float crease(vec4 c, vec4 n) { return n.w > 0.0 ? 1.0 - dot(c.xyz, n.xyz) : 0.0; }

void main() {
    vec4 src = texture(_MainTex, vUv);
    vec4 c = texture(_DepthNormalsTexture, vUv);
    vec4 l = texture(_DepthNormalsTexture, vUv - vec2(_TexelSize.x, 0.0));
    vec4 r = texture(_DepthNormalsTexture, vUv + vec2(_TexelSize.x, 0.0));
    vec4 d = texture(_DepthNormalsTexture, vUv - vec2(0.0, _TexelSize.y));
    vec4 u = texture(_DepthNormalsTexture, vUv + vec2(0.0, _TexelSize.y));
    float ic = inverseDepth(c), il = inverseDepth(l), ir = inverseDepth(r), id = inverseDepth(d), iu = inverseDepth(u);
    // Inverse depth changes linearly across a flat face on screen, so its second difference is
    // zero inside a face, however steeply it is seen, and large across a silhouette.
    float lap = abs(il + ir - 2.0 * ic) + abs(id + iu - 2.0 * ic);
    float nearest = max(max(ic, max(il, ir)), max(id, iu));
    float depthEdge = nearest > 0.0 ? lap / nearest : 0.0;
    float bend = 0.0;
    if (c.w > 0.0) bend = max(max(crease(c, l), crease(c, r)), max(crease(c, d), crease(c, u)));
    float edge = max(smoothstep(0.12, 0.3, depthEdge), smoothstep(0.2, 0.45, bend));
    fragColor = vec4(mix(src.rgb, _BaseColor.rgb, edge * _BaseColor.a), src.a);
}
)";

} // namespace

void registerOutlineShader(platform::gfx::RenderPipeline& pipeline) { pipeline.registerBlitShader(kOutlineShader, kOutlineFragment); }

std::shared_ptr<const platform::core::Material> outlineMaterial(platform::core::Color ink) {
    auto m = std::make_shared<platform::core::Material>();
    m->name = "Outline";
    m->shader = kOutlineShader;
    m->baseColor = ink;
    return m;
}

} // namespace render
