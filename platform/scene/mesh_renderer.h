// The mesh renderer: which built-in mesh an object draws and with which material. The material is
// the shared asset until something tints or scrolls it; that first write gives this renderer its
// own copy, so every other object that uses the asset keeps its look.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform::scene {

class MeshRenderer;

// The colour and texture offset a renderer draws with, as the state dump shows them. It holds no
// values of its own: it reads its renderer when written out, so it can never go stale. Data files
// cannot set it (the shared material is set through "material"); copying an object's fields
// carries the renderer's own material copy across with it.
class DrawnLook {
public:
    explicit DrawnLook(MeshRenderer& owner) : m_owner(&owner) {}
    DrawnLook(const DrawnLook&) = delete;
    // Gives this look's renderer a copy of `other`'s renderer's own material (or none).
    DrawnLook& operator=(const DrawnLook& other);

    // The renderer this look belongs to, for as long as that renderer lives.
    const MeshRenderer& renderer() const { return *m_owner; }

private:
    MeshRenderer* m_owner;
};

class MeshRenderer : public core::Component {
    SCENTSTACK_TYPE(MeshRenderer)

public:
    static void describe(core::TypeBuilder<MeshRenderer>& t);

    // The procedural meshes the renderer can build.
    static constexpr std::array<std::string_view, 7> kMeshNames{"box", "sphere", "cylinder", "capsule", "plane", "bottle",
                                                                 "bottle_liquid"};
    // True if `name` is one of kMeshNames.
    static bool isMeshName(std::string_view name);

    // One of kMeshNames; an unknown name is reported in the log and drawn as a box.
    std::string mesh = "box";
    // Hidden renderers draw nothing but keep their material state.
    bool visible = true;

    // The shared material asset (empty when none is set). Read-only: it is shared by every user.
    const core::AssetRef<core::Material>& sharedMaterial() const { return m_shared; }
    // Uses `material` from now on and drops this renderer's own copy, so the next write copies it.
    void setSharedMaterial(core::AssetRef<core::Material> material);

    // This renderer's own material, copied from the shared one on first use (from plain white
    // when none is set). The reference lives as long as the renderer, until setSharedMaterial.
    core::Material& material();
    // This renderer has made its own material copy (and draws with it).
    bool hasInstanceMaterial() const { return m_instance.has_value(); }
    // What the renderer draws with: its own copy once made, else the shared material, else plain
    // white. The reference is for use within one call.
    const core::Material& drawnMaterial() const;

    // "_BaseColor" as drawn.
    core::Color color() const { return drawnMaterial().baseColor; }
    // Sets "_BaseColor" on this renderer's own copy.
    void setColor(const core::Color& color) { material().baseColor = color; }
    // The main texture's offset as drawn.
    glm::vec2 textureOffset() const { return drawnMaterial().textureOffset; }
    // Sets the main texture's offset on this renderer's own copy.
    void setTextureOffset(const glm::vec2& offset) { material().textureOffset = offset; }

    void onCreate() override { reportBadMesh(); }
    void onEdited() override { reportBadMesh(); }

private:
    friend class DrawnLook;

    // An unknown mesh name is named in the log with the object it sits on.
    void reportBadMesh() const;

    core::AssetRef<core::Material> m_shared;
    std::optional<core::Material> m_instance;
    DrawnLook m_look{*this};
};

} // namespace platform::scene
