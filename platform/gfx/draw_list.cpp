#include "platform/gfx/draw_list.h"

#include <algorithm>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/frustum.h"
#include "platform/gfx/mesh_data.h"
#include "platform/scene/animator_pose.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/liquid_level.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/particle_emitter.h"

namespace platform::gfx {

namespace {
constexpr size_t kReserve = 256;
} // namespace

MeshCatalog::MeshCatalog() {
    m_meshes.reserve(64);
    m_textures.reserve(64);
    m_textures.emplace_back(); // TextureId 0: none
}

MeshId MeshCatalog::mesh(const std::string& name) {
    const auto found = m_meshIds.find(name);
    if (found != m_meshIds.end()) return found->second;
    Mesh m;
    m.name = name;
    m.closed = name != "plane"; // every other name, unknown ones included, is a closed solid
    const bool round = name == "sphere" || name == "capsule" || name == "cylinder" || name == "bottle" || name == "bottle_liquid";
    m.lodCount = round ? static_cast<int>(kLodSides.size()) : 1;
    for (int lod = 0; lod < m.lodCount; ++lod) {
        const MeshData data = buildMesh(name, kLodSides[static_cast<size_t>(lod)]);
        if (lod == 0) {
            m.centre = (data.boundsMin + data.boundsMax) * 0.5f;
            m.halfExtents = (data.boundsMax - data.boundsMin) * 0.5f;
        }
        m.indexCount[static_cast<size_t>(lod)] = static_cast<int>(data.indices.size());
    }
    const auto id = static_cast<MeshId>(m_meshes.size());
    m_meshes.push_back(std::move(m));
    m_meshIds.emplace(name, id);
    return id;
}

TextureId MeshCatalog::texture(const std::string& name) {
    if (name.empty()) return 0;
    const auto found = m_textureIds.find(name);
    if (found != m_textureIds.end()) return found->second;
    const auto id = static_cast<TextureId>(m_textures.size());
    m_textures.push_back(name);
    m_textureIds.emplace(name, id);
    return id;
}

void DrawList::clear() {
    opaque.clear();
    particles.clear();
    shadows.clear();
    translucent.clear();
    stats = {};
}

DrawListBuilder::DrawListBuilder() {
    m_overrides.reserve(kReserve);
    m_opaque.reserve(kReserve);
    m_groups.reserve(kReserve);
}

int DrawListBuilder::lodFor(const MeshCatalog::Mesh& mesh, const glm::mat4& model, const ViewSetup& view, float depth,
                            float screenHeight) {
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
        if (pixels < MeshCatalog::kLodMaxPixels[static_cast<size_t>(lod)]) return lod;
    return 0;
}

void DrawListBuilder::build(core::Scene& scene, const ViewSetup& view, glm::ivec2 screenSize, MeshCatalog& catalog, DrawList& out) {
    out.clear();
    m_opaque.clear();
    if (!view.camera) return;
    collectOverrides(scene);
    const Frustum frustum(view.projection * view.view);
    uint32_t order = 0;
    for (const scene::MeshRenderer& r : scene.each<scene::MeshRenderer>()) {
        if (!r.visible) continue;
        const MeshId id = catalog.mesh(r.mesh);
        const MeshCatalog::Mesh& m = catalog[id];
        const glm::mat4* special = overrideOf(&r.object());
        const glm::mat4& model = special ? *special : r.transform().localToWorld();
        const float determinant = glm::determinant(glm::mat3(model));
        // An empty bottle's liquid has no height left to draw.
        if (special && determinant == 0.0f) continue;
        ++order;
        if (!frustum.sees(model, m.centre, m.halfExtents)) {
            ++out.stats.culled;
            continue;
        }
        const core::Material& material = r.drawnMaterial();
        Draw d;
        d.model = model;
        d.color = {material.baseColor.r, material.baseColor.g, material.baseColor.b, material.baseColor.a};
        d.textureTransform = {material.textureScale.x, material.textureScale.y, material.textureOffset.x, material.textureOffset.y};
        d.depth = (view.view * model * glm::vec4(m.centre, 1.0f)).z;
        d.order = order - 1;
        d.mesh = id;
        d.lod = static_cast<uint8_t>(lodFor(m, model, view, d.depth, float(screenSize.y)));
        d.texture = catalog.texture(material.texture);
        d.lit = material.shader != "Unlit";
        d.closed = m.closed;
        d.mirrored = m.closed && determinant < 0.0f;
        ++out.stats.drawn;
        out.stats.triangles += m.indexCount[d.lod] / 3;
        if (material.baseColor.a < 0.999f) out.translucent.push_back(d);
        else m_opaque.push_back(d);
    }
    std::sort(out.translucent.begin(), out.translucent.end(),
              [](const Draw& a, const Draw& b) { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    groupOpaques(out);
    addParticles(scene, frustum, catalog, out);
    addShadows(scene, frustum, catalog, out);
}

void DrawListBuilder::groupOpaques(DrawList& out) {
    // Objects drawn alike side by side, each kind near to far; the kinds in the order of their
    // nearest object, so that the depth test still rejects most hidden fragments before shading.
    auto kind = [](const Draw& d) { return std::make_tuple(d.mesh, d.lod, d.texture, d.lit, d.mirrored); };
    // Ties go by scene order, so that the order never depends on the sort (std::stable_sort would
    // allocate a buffer every frame).
    std::sort(m_opaque.begin(), m_opaque.end(), [&](const Draw& a, const Draw& b) {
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
    for (const Group& g : m_groups) out.opaque.insert(out.opaque.end(), m_opaque.begin() + static_cast<std::ptrdiff_t>(g.begin),
                                                      m_opaque.begin() + static_cast<std::ptrdiff_t>(g.end));
}

void DrawListBuilder::addShadows(core::Scene& scene, const Frustum& frustum, MeshCatalog& catalog, DrawList& out) {
    const MeshId disc = catalog.mesh("plane");
    const TextureId blob = catalog.texture("blob");
    for (const scene::BlobShadow& shadow : scene.each<scene::BlobShadow>()) {
        const glm::vec3 p = shadow.transform().position();
        const float height = p.y - shadow.groundHeight;
        const float opacity = shadow.opacityAt(height);
        if (opacity <= 0.0f) continue;
        // Wider as it fades, as a real penumbra grows with the distance to the ground.
        const float size = 2.0f * shadow.radius * (1.0f + 0.5f * height / shadow.fadeHeight);
        // Lifted a little over the ground so that the ground never hides it.
        const glm::vec3 at{p.x, shadow.groundHeight + 0.02f, p.z};
        if (!frustum.sees(at, {0.5f * size, 0.0f, 0.5f * size})) continue;
        Draw d;
        d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), {size, 1.0f, size});
        d.color = {0.0f, 0.0f, 0.0f, opacity};
        d.mesh = disc;
        d.texture = blob;
        d.lit = false;
        d.closed = catalog[disc].closed;
        out.shadows.push_back(d);
    }
}

void DrawListBuilder::addParticles(core::Scene& scene, const Frustum& frustum, MeshCatalog& catalog, DrawList& out) {
    const MeshId card = catalog.mesh("box");
    for (const scene::ParticleEmitter& emitter : scene.each<scene::ParticleEmitter>()) {
        for (const scene::Particle& p : emitter.particles()) {
            if (!frustum.sees(p.position, glm::vec3(p.size))) continue;
            const core::Color c =
                emitter.colors.empty() ? core::Color{1, 1, 1, 1} : emitter.colors[std::min<size_t>(p.colorIndex, emitter.colors.size() - 1)];
            Draw d;
            // A thin card, a little longer than wide.
            d.model = glm::scale(glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation()),
                                 {p.size, p.size * 0.6f, p.size * 0.08f});
            d.color = {c.r, c.g, c.b, 1.0f};
            d.mesh = card;
            d.closed = catalog[card].closed;
            d.mirrored = false;
            out.particles.push_back(d);
        }
    }
}

void DrawListBuilder::collectOverrides(core::Scene& scene) {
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

const glm::mat4* DrawListBuilder::overrideOf(const core::SceneObject* object) const {
    if (m_overrides.empty()) return nullptr;
    auto it = std::lower_bound(m_overrides.begin(), m_overrides.end(), object,
                               [](const auto& entry, const core::SceneObject* o) { return entry.first < o; });
    return it != m_overrides.end() && it->first == object ? &it->second : nullptr;
}

} // namespace platform::gfx
