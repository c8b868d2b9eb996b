#include "platform/gfx/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/depth_normals_packing.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/camera.h"
#include "platform/scene/camera_noise.h"
#include "platform/scene/animator_pose.h"
#include "platform/scene/liquid_level.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/virtual_camera.h"

namespace platform::gfx {

namespace {

// The scene's shader. With DEPTH_NORMALS it also writes a second output for the opaque objects:
// the view-space normal of the side facing the camera in rgb, the view depth in alpha.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the model matrix, its normal matrix, the colour, the texture's scale and offset.
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iTexture;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
#ifdef DEPTH_NORMALS
uniform mat4 uView;
out vec3 vViewNormal;
out vec3 vViewPos;
#endif
void main() {
    vNormal = iNormal * aNormal;
    vUv = aUv * iTexture.xy + iTexture.zw;
    vColor = iColor;
    vec4 world = iModel * vec4(aPos, 1.0);
#ifdef DEPTH_NORMALS
    // The view turns and moves but never scales, so it carries world normals as they are.
    vViewNormal = mat3(uView) * vNormal;
    vViewPos = (uView * world).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
layout(location = 0) out vec4 fragColor;
#ifdef DEPTH_NORMALS
in vec3 vViewNormal;
in vec3 vViewPos;
layout(location = 1) out vec4 depthNormals;
#endif
void main() {
    vec4 base = vColor * texture(uTex, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        // A soft wrap keeps the sides facing away from the light readable.
        float d = max(dot(n, uLight) * 0.8 + 0.2, 0.0);
        c = base.rgb * (uAmbient + uLightColor * d);
    }
    fragColor = vec4(min(c, vec3(1.0)), base.a);
#ifdef DEPTH_NORMALS
    vec3 vn = normalize(vViewNormal);
    // An open mesh shows both sides: the side seen is the one facing the camera.
    if (dot(vn, vViewPos) > 0.0) vn = -vn;
    depthNormals = packDepthNormal(vn, vViewPos.z);
#endif
}
)";

// The procedural "stripes": two bands along v, a light and a slightly darker one.
std::array<uint8_t, 4 * 4 * 16> stripesPixels() {
    std::array<uint8_t, 4 * 4 * 16> p{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t v = (y / 8) == 0 ? 255 : 196;
            uint8_t* px = &p[static_cast<size_t>((y * 4 + x) * 4)];
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    return p;
}

// The procedural "blob": white, its alpha a soft round falloff from the centre.
std::array<uint8_t, 32 * 32 * 4> blobPixels() {
    std::array<uint8_t, 32 * 32 * 4> p{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = glm::length(glm::vec2(x - 15.5f, y - 15.5f)) / 16.0f;
            const float a = glm::clamp(1.0f - d * d, 0.0f, 1.0f);
            uint8_t* px = &p[static_cast<size_t>((y * 32 + x) * 4)];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(a * 255.0f);
        }
    return p;
}

} // namespace

ViewSetup mainView(core::Scene& scene, double time, glm::ivec2 screenSize) {
    const scene::Camera* camera = scene::Camera::main(scene);
    if (!camera) return {};
    return cameraView(scene, *camera, time, screenSize);
}

ViewSetup cameraView(core::Scene& scene, const scene::Camera& camera, double time, glm::ivec2 screenSize) {
    ViewSetup v;
    v.camera = &camera;
    scene::CameraPose pose;
    const scene::VirtualCamera* rig = &camera == scene::Camera::main(scene) ? scene::VirtualCamera::live(scene) : nullptr;
    if (rig) {
        pose = rig->cameraPose(time);
    } else {
        const core::Transform& t = camera.transform();
        pose = {t.position(), t.rotation()};
        const auto* noise = camera.object().get<scene::CameraNoise>();
        if (noise && noise->isActiveAndEnabled()) {
            pose.position += pose.rotation * noise->positionOffset(time);
            pose.rotation = pose.rotation * noise->rotationOffsetQuat(time);
        }
    }
    v.view = glm::mat4_cast(glm::inverse(pose.rotation)) * glm::translate(glm::mat4(1.0f), -pose.position);
    v.projection = camera.projection(scene::Camera::aspectOf(screenSize));
    return v;
}

bool SceneProgram::build(bool depthNormals, std::string& error) {
    const std::string header = depthNormals ? "#define DEPTH_NORMALS\n" : "";
    const std::string fragment = header + (depthNormals ? kDepthNormalsPackingGlsl : "") + kFragment;
    if (!program.build((header + kVertex).c_str(), fragment.c_str(), error)) return false;
    viewProj = program.uniform("uViewProj");
    light = program.uniform("uLight");
    lightColor = program.uniform("uLightColor");
    ambient = program.uniform("uAmbient");
    lit = program.uniform("uLit");
    view = program.uniform("uView");
    return true;
}

bool SceneRenderer::init(std::string& error) {
    if (!m_plain.build(false, error) || !m_withDepthNormals.build(true, error)) return false;
    m_shadowMaterial.baseColor = {0.0f, 0.0f, 0.0f, 1.0f};
    m_shadowMaterial.texture = "blob";
    m_shadowMaterial.shader = "Unlit";
    m_particleMaterial.shader = "Lit";
    m_opaque.reserve(256);
    m_translucent.reserve(256);
    m_groups.reserve(256);
    m_instances.reserve(kInstanceCapacity);
    glGenBuffers(1, &m_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kInstanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    m_instanceBufferSize = kInstanceCapacity;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_overrides.reserve(256);
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, m] : m_meshes)
        for (int lod = 0; lod < m.lodCount; ++lod) {
            GpuShape& g = m.lods[static_cast<size_t>(lod)];
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
    for (auto& [name, t] : m_textures) glDeleteTextures(1, &t);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
}

const SceneRenderer::GpuMesh& SceneRenderer::mesh(const std::string& name) {
    auto found = m_meshes.find(name);
    if (found != m_meshes.end()) return found->second;
    GpuMesh m;
    m.closed = name != "plane"; // every other name, unknown ones included, is a closed solid
    const bool round = name == "sphere" || name == "capsule" || name == "cylinder" || name == "bottle" || name == "bottle_liquid";
    m.lodCount = round ? static_cast<int>(kLodSides.size()) : 1;
    for (int lod = 0; lod < m.lodCount; ++lod) {
        const MeshData data = buildMesh(name, kLodSides[static_cast<size_t>(lod)]);
        if (lod == 0) {
            m.centre = (data.boundsMin + data.boundsMax) * 0.5f;
            m.halfExtents = (data.boundsMax - data.boundsMin) * 0.5f;
        }
        GpuShape& g = m.lods[static_cast<size_t>(lod)];
        g.count = static_cast<GLsizei>(data.indices.size());
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // The instance attributes: pointed into the instance buffer by each batch.
        for (GLuint a = kFirstInstanceAttribute; a <= kLastInstanceAttribute; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
    return m_meshes.emplace(name, m).first->second;
}

int SceneRenderer::lodFor(const GpuMesh& mesh, const glm::mat4& model, const ViewSetup& view, float depth, float screenHeight) {
    if (mesh.lodCount == 1) return 0;
    // The object's largest radius, in pixels on screen.
    const glm::mat3 linear(model);
    const float radius = std::max({glm::length(linear[0]) * mesh.halfExtents.x, glm::length(linear[1]) * mesh.halfExtents.y,
                                   glm::length(linear[2]) * mesh.halfExtents.z});
    const bool perspective = view.projection[2][3] != 0.0f;
    if (perspective && depth <= radius) return 0; // around or behind the camera: as close as it gets
    const float pixels = radius * std::abs(view.projection[1][1]) * 0.5f * screenHeight / (perspective ? depth : 1.0f);
    // A side of an n-gon of radius r strays r (1 - cos(pi / n)) from the circle: under a pixel
    // at these sizes for 16 and 8 sides.
    for (int lod = mesh.lodCount - 1; lod > 0; --lod)
        if (pixels < kLodMaxPixels[static_cast<size_t>(lod)]) return lod;
    return 0;
}

GLuint SceneRenderer::texture(const std::string& name) {
    if (name.empty()) return m_white;
    auto found = m_textures.find(name);
    if (found != m_textures.end()) return found->second;
    if (name != "blob" && name != "stripes") {
        // A PNG under assets/textures/; a missing or broken one is said once and drawn white,
        // so the material's colour still shows.
        const GLuint file = m_files.get(name).id;
        return file ? file : m_white;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    if (name == "blob") {
        const auto pixels = blobPixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        const auto pixels = stripesPixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return m_textures.emplace(name, t).first->second;
}

void SceneRenderer::use(const SceneProgram& p, const glm::mat4& viewProj, const glm::mat4& view) {
    m_bound = &p;
    glUseProgram(p.program.id());
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniform3fv(p.light, 1, glm::value_ptr(glm::normalize(lighting.towardsLight)));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lighting.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(lighting.ambient));
}

void SceneRenderer::queue(const DrawItem& item) {
    queue(*item.mesh, item.lod, item.renderer->drawnMaterial(), item.model, item.texture);
}

void SceneRenderer::queue(const GpuMesh& mesh, int lod, const core::Material& m, const glm::mat4& model) {
    queue(mesh, lod, m, model, texture(m.texture));
}

void SceneRenderer::queue(const GpuMesh& mesh, int lod, const core::Material& m, const glm::mat4& model, GLuint tex) {
    const GpuShape* shape = &mesh.lods[static_cast<size_t>(lod)];
    const glm::mat3 linear(model);
    // A mirroring transform (an odd number of negative scales) turns the windings round.
    const bool mirrored = mesh.closed && glm::determinant(linear) < 0.0f;
    const bool lit = m.shader != "Unlit";
    if (m_batch.count > 0 && (m_batch.shape != shape || m_batch.texture != tex || m_batch.lit != lit ||
                              m_batch.closed != mesh.closed || m_batch.mirrored != mirrored))
        flush();
    if (m_batch.count == 0) m_batch = {shape, tex, lit, mesh.closed, mirrored, m_instances.size(), 0};
    m_instances.push_back({model, glm::transpose(glm::inverse(linear)), {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a},
                           {m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y}});
    ++m_batch.count;
}

void SceneRenderer::flush() {
    if (m_batch.count == 0) return;
    const Batch b = m_batch;
    m_batch.count = 0;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    if (m_instances.size() > m_instanceBufferSize) {
        // Earlier batches of the frame keep the storage they were drawn from.
        m_instanceBufferSize = std::max(m_instanceBufferSize * 2, m_instances.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceBufferSize * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    const size_t base = b.first * sizeof(Instance);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(base), static_cast<GLsizeiptr>(b.count * sizeof(Instance)),
                    &m_instances[b.first]);
    glBindVertexArray(b.shape->vao);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    const GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) + c * 12));
    glVertexAttribPointer(kFirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(kFirstInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, texture)));
    glUniform1i(m_bound->lit, b.lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    if (b.closed) {
        glEnable(GL_CULL_FACE);
        glFrontFace(b.mirrored ? GL_CW : GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    ++m_stats.draws;
    glDrawElementsInstanced(GL_TRIANGLES, b.shape->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
}

void SceneRenderer::drawShadows(core::Scene& scene, const Frustum& frustum) {
    const GpuMesh& disc = mesh("plane");
    for (const scene::BlobShadow& shadow : scene.each<scene::BlobShadow>()) {
        const glm::vec3 p = shadow.transform().position();
        const float height = p.y - shadow.groundHeight;
        m_shadowMaterial.baseColor.a = shadow.opacityAt(height);
        if (m_shadowMaterial.baseColor.a <= 0.0f) continue;
        // Wider as it fades, as a real penumbra grows with the distance to the ground.
        const float size = 2.0f * shadow.radius * (1.0f + 0.5f * height / shadow.fadeHeight);
        // Lifted a little over the ground so that the ground never hides it.
        const glm::vec3 at{p.x, shadow.groundHeight + 0.02f, p.z};
        if (!frustum.sees(at, {0.5f * size, 0.0f, 0.5f * size})) continue;
        queue(disc, 0, m_shadowMaterial, glm::scale(glm::translate(glm::mat4(1.0f), at), {size, 1.0f, size}));
    }
}

void SceneRenderer::drawParticles(core::Scene& scene, const Frustum& frustum) {
    const GpuMesh& card = mesh("box");
    for (const scene::ParticleEmitter& emitter : scene.each<scene::ParticleEmitter>()) {
        for (const scene::Particle& p : emitter.particles()) {
            if (!frustum.sees(p.position, glm::vec3(p.size))) continue;
            m_particleMaterial.baseColor =
                emitter.colors.empty() ? core::Color{1, 1, 1, 1} : emitter.colors[std::min<size_t>(p.colorIndex, emitter.colors.size() - 1)];
            m_particleMaterial.baseColor.a = 1.0f;
            // A thin card, a little longer than wide.
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation()),
                                               {p.size, p.size * 0.6f, p.size * 0.08f});
            queue(card, 0, m_particleMaterial, model);
        }
    }
}

void SceneRenderer::collectOverrides(core::Scene& scene) {
    m_overrides.clear();
    for (const scene::LiquidLevel& liquid : scene.each<scene::LiquidLevel>())
        m_overrides.emplace_back(&liquid.object(), liquid.drawMatrix());
    for (const scene::AnimatorPose& pose : scene.each<scene::AnimatorPose>())
        if (pose.posed()) m_overrides.emplace_back(&pose.object(), pose.drawMatrix());
    // The first of an object's overrides wins: a stable insertion sort keeps the liquid before a
    // pose, and unlike std::stable_sort it needs no buffer (nothing is allocated per frame).
    for (size_t i = 1; i < m_overrides.size(); ++i)
        for (size_t j = i; j > 0 && m_overrides[j].first < m_overrides[j - 1].first; --j) std::swap(m_overrides[j], m_overrides[j - 1]);
}

const glm::mat4* SceneRenderer::overrideOf(const core::SceneObject* object) const {
    if (m_overrides.empty()) return nullptr;
    auto it = std::lower_bound(m_overrides.begin(), m_overrides.end(), object,
                               [](const auto& entry, const core::SceneObject* o) { return entry.first < o; });
    return it != m_overrides.end() && it->first == object ? &it->second : nullptr;
}

void SceneRenderer::groupOpaques() {
    // Objects drawn alike side by side, each kind near to far; the kinds in the order of their
    // nearest object, so that the depth test still rejects most hidden fragments before shading.
    auto kind = [](const DrawItem& d) {
        const bool lit = d.renderer->drawnMaterial().shader != "Unlit";
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        return std::make_tuple(d.mesh->lods.data() + d.lod, d.texture, lit, mirrored);
    };
    // Ties go by scene order, so that the order never depends on the sort (std::stable_sort would
    // allocate a buffer every frame).
    std::sort(m_opaque.begin(), m_opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
        const auto ka = kind(a), kb = kind(b);
        if (ka != kb) return ka < kb;
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    m_groups.clear();
    for (size_t i = 0; i < m_opaque.size(); ++i) {
        if (i == 0 || kind(m_opaque[i]) != kind(m_opaque[i - 1])) m_groups.push_back({i, i, m_opaque[i].depth});
        m_groups.back().end = i + 1;
    }
    std::sort(m_groups.begin(), m_groups.end(),
              [](const Group& a, const Group& b) { return a.nearest != b.nearest ? a.nearest < b.nearest : a.begin < b.begin; });
}

void SceneRenderer::render(core::Engine& engine, glm::ivec2 screenSize) {
    render(engine, screenSize, mainView(engine.scene(), engine.time().now(), screenSize), nullptr);
}

void SceneRenderer::render(core::Engine& engine, glm::ivec2 screenSize, const ViewSetup& view, SceneHooks* hooks) {
    m_files.use(engine);
    core::Scene& scene = engine.scene();
    auto clear = [&] {
        glViewport(0, 0, screenSize.x, screenSize.y);
        const core::Color bg = view.camera ? view.camera->backgroundColor : core::Color{0.0f, 0.0f, 0.0f, 1.0f};
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    m_opaque.clear();
    m_translucent.clear();
    m_instances.clear();
    m_batch.count = 0;
    m_stats = {};
    if (!view.camera) {
        clear();
        return;
    }
    collectOverrides(scene);
    const glm::mat4 viewProj = view.projection * view.view;
    const Frustum frustum(viewProj);
    for (const scene::MeshRenderer& r : scene.each<scene::MeshRenderer>()) {
        if (!r.visible) continue;
        const GpuMesh& m = mesh(r.mesh);
        const glm::mat4* special = overrideOf(&r.object());
        const glm::mat4& model = special ? *special : r.transform().localToWorld();
        // An empty bottle's liquid has no height left to draw.
        if (special && glm::determinant(glm::mat3(model)) == 0.0f) continue;
        if (!frustum.sees(model, m.centre, m.halfExtents)) {
            ++m_stats.culled;
            continue;
        }
        const float depth = (view.view * model * glm::vec4(m.centre, 1.0f)).z;
        const DrawItem item{&r, &m, lodFor(m, model, view, depth, float(screenSize.y)), texture(r.drawnMaterial().texture), model,
                            depth, static_cast<uint32_t>(m_stats.drawn + m_stats.culled)};
        ++m_stats.drawn;
        m_stats.triangles += m.lods[static_cast<size_t>(item.lod)].count / 3;
        if (r.drawnMaterial().baseColor.a < 0.999f) m_translucent.push_back(item);
        else m_opaque.push_back(item);
    }
    std::sort(m_translucent.begin(), m_translucent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    groupOpaques();

    if (hooks) hooks->beforeOpaques();
    clear();
    // The opaque objects write view-space normals and depth too when the target has a second output.
    const bool depthNormals = hooks && hooks->beginDepthNormals();
    use(depthNormals ? m_withDepthNormals : m_plain, viewProj, view.view);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const Group& g : m_groups) {
        for (size_t i = g.begin; i < g.end; ++i) queue(m_opaque[i]);
        flush();
    }
    if (depthNormals) {
        hooks->endDepthNormals();
        use(m_plain, viewProj, view.view);
    }
    drawParticles(scene, frustum);
    flush();
    if (hooks) {
        hooks->afterOpaques();
        use(m_plain, viewProj, view.view);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glCullFace(GL_BACK);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawShadows(scene, frustum);
    for (const DrawItem& item : m_translucent) queue(item);
    flush();
    m_instances.clear();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    if (hooks) hooks->afterTransparents();
}

} // namespace platform::gfx
