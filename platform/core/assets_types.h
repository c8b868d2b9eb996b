// The shared, read-only assets that data files refer to with "@kind/name": settings assets,
// object templates, materials and sprites. Loaded once per process and shared.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/reflected.h"

namespace platform::core {

// Base of every settings asset class (a data asset edited by designers, read by behaviours).
class SettingsAsset : public Reflected {
    SCENTSTACK_TYPE(SettingsAsset)

public:
    static constexpr const char* kAssetKind = "settings";
    const std::string& assetName() const { return m_assetName; }

private:
    friend class AssetDatabase;
    std::string m_assetName;
};

// A stored scene-object hierarchy that can be instantiated; defined in object_template.h, which
// brings the JSON library with it.
struct ObjectTemplate;

// Surface description; the renderer reads it, behaviours may tint instance copies of it.
struct Material {
    static constexpr const char* kAssetKind = "materials";
    std::string name;
    Color baseColor;      // "_BaseColor"
    std::string texture;  // a procedural texture name or a PNG under assets/textures/
    std::string shader = "Lit";
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
};

// An image for UI elements: a built-in shape ("square", "circle", "rounded") or a PNG by name.
struct Sprite {
    static constexpr const char* kAssetKind = "sprites";
    std::string name;
};

} // namespace platform::core
