#include "kit/zoning/shared_material_tint.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/scene/mesh_renderer.h"

namespace Reusable::Zoning {

int shaderPropertyId(std::string_view name) {
    // FNV-1a: stable across runs and builds, unlike std::hash.
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool tintSharedMaterial(platform::core::Engine& engine, const platform::core::AssetRef<platform::core::Material>& material,
                        int propertyId, const platform::core::Color& color) {
    static const int baseColorId = shaderPropertyId("_BaseColor");
    if (!material || propertyId != baseColorId) return false;
    // Copies: `material` may be the very field of a renderer that the loop below switches over.
    const std::shared_ptr<const platform::core::Material> original = material.shared();
    const std::string refName = material.name();
    platform::core::Material tinted = *original;
    tinted.baseColor = color;
    if (tinted.name.empty()) tinted.name = refName;
    const std::string name = tinted.name;
    std::shared_ptr<const platform::core::Material> next;
    if (name.empty()) {
        // A material made in code under no name cannot be served by name; its users still change.
        next = std::make_shared<const platform::core::Material>(std::move(tinted));
    } else {
        engine.assets().addMaterial(std::move(tinted));
        next = engine.assets().material(name);
    }
    const platform::core::AssetRef<platform::core::Material> replacement(next, refName.empty() ? name : refName);

    for (platform::core::Component* c : engine.scene().components()) {
        auto* renderer = dynamic_cast<platform::scene::MeshRenderer*>(c);
        if (!renderer || renderer->hasInstanceMaterial()) continue;
        const auto& used = renderer->sharedMaterial();
        if (!used) continue;
        if (used.shared() == original || (!name.empty() && used->name == name)) renderer->setSharedMaterial(replacement);
    }
    return true;
}

} // namespace Reusable::Zoning
