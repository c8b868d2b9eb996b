#include "platform/scene/mesh_renderer.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace platform::core {

// The drawn look in the state dump: {"color": [r, g, b, a], "textureOffset": [u, v],
// "instance": true when the renderer has its own material copy}.
template <>
struct FieldCodec<platform::scene::DrawnLook> : PlainCodec {
    static std::string kind() { return "drawn look (state dump only)"; }
    static nlohmann::json toJson(const platform::scene::DrawnLook& look);
    static void fromJson(platform::scene::DrawnLook& look, const nlohmann::json& j, BuildContext& ctx);
};

} // namespace platform::core

SCENTSTACK_REGISTER(platform::scene::MeshRenderer, platform::core::Component, "MeshRenderer")

namespace platform::scene {

namespace {

// What a renderer without any material draws with; never written, so one copy serves all.
const core::Material& plainWhite() {
    static const core::Material white{};
    return white;
}

} // namespace

DrawnLook& DrawnLook::operator=(const DrawnLook& other) {
    if (m_owner != other.m_owner) m_owner->m_instance = other.m_owner->m_instance;
    return *this;
}

void MeshRenderer::describe(core::TypeBuilder<MeshRenderer>& t) {
    // The drawn look comes after the material, so an object copy has its shared material before
    // the look carries the renderer's own copy across.
    SCENTSTACK_FIELDS(t, mesh);
    t.field("material", &MeshRenderer::m_shared);
    SCENTSTACK_FIELDS(t, visible);
    t.field("drawn", &MeshRenderer::m_look);
}

bool MeshRenderer::isMeshName(std::string_view name) {
    return std::find(kMeshNames.begin(), kMeshNames.end(), name) != kMeshNames.end();
}

void MeshRenderer::setSharedMaterial(core::AssetRef<core::Material> material) {
    m_shared = std::move(material);
    m_instance.reset();
}

core::Material& MeshRenderer::material() {
    if (!m_instance) m_instance.emplace(m_shared ? *m_shared : plainWhite());
    return *m_instance;
}

const core::Material& MeshRenderer::drawnMaterial() const {
    if (m_instance) return *m_instance;
    if (m_shared) return *m_shared;
    return plainWhite();
}

void MeshRenderer::reportBadMesh() const {
    if (isMeshName(mesh)) return;
    std::string names;
    for (std::string_view n : kMeshNames) names += (names.empty() ? "" : ", ") + std::string(n);
    engine().log().warning("MeshRenderer on \"" + object().path() + "\": unknown mesh \"" + mesh + "\" (one of: " + names +
                           "); it is drawn as a box");
}

} // namespace platform::scene

namespace platform::core {

nlohmann::json FieldCodec<platform::scene::DrawnLook>::toJson(const platform::scene::DrawnLook& look) {
    const auto& renderer = look.renderer();
    return {{"color", FieldCodec<Color>::toJson(renderer.color())},
            {"textureOffset", FieldCodec<glm::vec2>::toJson(renderer.textureOffset())},
            {"instance", renderer.hasInstanceMaterial()}};
}

void FieldCodec<platform::scene::DrawnLook>::fromJson(platform::scene::DrawnLook&, const nlohmann::json&, BuildContext&) {
    throw FieldFault("is written by the engine for the state dump and cannot be set; set \"material\" to choose the "
                     "shared material");
}

} // namespace platform::core
