// The frame's draw list: what a camera sees of a scene and in what order it is drawn, built with
// no GL so that it is tested without a window. Mesh renderers the view sees (each tested by its
// bounding box), each at its level of detail; the opaque ones in runs drawn alike, each run near
// to far and the runs by their nearest object; the confetti cards; the blob shadows; the
// translucent ones far to near. The renderer turns it into instanced draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace platform::core {
class Scene;
class SceneObject;
} // namespace platform::core

namespace platform::scene {
class Camera;
} // namespace platform::scene

namespace platform::gfx {

class Frustum;

// What a camera renders from this frame.
struct ViewSetup {
    const scene::Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

using MeshId = uint16_t;
using TextureId = uint16_t; // 0: no texture (drawn white)

// Meshes and textures by name as small numbers, with what the draw list needs of each mesh: its
// levels of detail and its bounding box. An entry is made on a name's first use and kept.
class MeshCatalog {
public:
    // The sides of the round meshes at each level of detail, and the largest radius on screen, in
    // pixels, that each coarser level is drawn at.
    static constexpr std::array<int, 3> kLodSides{32, 16, 8};
    static constexpr std::array<float, 3> kLodMaxPixels{0.0f, 40.0f, 12.0f};

    struct Mesh {
        std::string name;
        int lodCount = 1;
        std::array<int, 3> indexCount{}; // at each level of detail
        glm::vec3 centre{0.0f};          // of the bounding box, local space
        glm::vec3 halfExtents{0.0f};
        bool closed = true; // every face has a back that is never seen
    };

    MeshCatalog();
    MeshId mesh(const std::string& name);
    const Mesh& operator[](MeshId id) const { return m_meshes[id]; }
    size_t meshCount() const { return m_meshes.size(); }
    TextureId texture(const std::string& name);
    const std::string& textureName(TextureId id) const { return m_textures[id]; }
    size_t textureCount() const { return m_textures.size(); }

private:
    std::vector<Mesh> m_meshes;
    std::unordered_map<std::string, MeshId> m_meshIds;
    std::vector<std::string> m_textures;
    std::unordered_map<std::string, TextureId> m_textureIds;
};

// One copy of a mesh to draw.
struct Draw {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 textureTransform{1.0f, 1.0f, 0.0f, 0.0f}; // scale in xy, offset in zw
    float depth = 0.0f;  // of the mesh's centre in front of the camera
    uint32_t order = 0;  // among the scene's mesh renderers
    MeshId mesh = 0;
    uint8_t lod = 0;
    TextureId texture = 0;
    bool lit = true;
    bool closed = true;
    bool mirrored = false; // a closed mesh under a mirroring transform: its windings turn round

    // Drawn with the same mesh, texture and state, so in one instanced draw.
    bool drawnAlike(const Draw& o) const {
        return mesh == o.mesh && lod == o.lod && texture == o.texture && lit == o.lit && closed == o.closed &&
               mirrored == o.mirrored;
    }
};

// What the last frame drew: mesh renderers drawn and those left out as outside the camera's view.
struct SceneDrawStats {
    int drawn = 0;
    int culled = 0;
    long triangles = 0; // of the drawn ones, at the detail they were drawn with
    int draws = 0;      // instanced draw calls, shadows and particles included
};

struct DrawList {
    std::vector<Draw> opaque;      // in the order drawn
    std::vector<Draw> particles;
    std::vector<Draw> shadows;
    std::vector<Draw> translucent; // far to near
    SceneDrawStats stats;          // draws is the renderer's to count
    void clear();
};

// Builds draw lists; keeps its scratch storage between frames, so a steady frame allocates nothing.
class DrawListBuilder {
public:
    DrawListBuilder();
    // `view`'s camera's view of `scene` at `screenSize` into `out`; with no camera, an empty list.
    void build(core::Scene& scene, const ViewSetup& view, glm::ivec2 screenSize, MeshCatalog& catalog, DrawList& out);

    // The level of detail `mesh` is drawn with at `model`, `depth` in front of the camera of `view`.
    static int lodFor(const MeshCatalog::Mesh& mesh, const glm::mat4& model, const ViewSetup& view, float depth, float screenHeight);

private:
    struct Group {
        size_t begin, end;
        float nearest;
    };
    void collectOverrides(core::Scene& scene);
    const glm::mat4* overrideOf(const core::SceneObject* object) const;
    void groupOpaques(DrawList& out);
    void addShadows(core::Scene& scene, const Frustum& frustum, MeshCatalog& catalog, DrawList& out);
    void addParticles(core::Scene& scene, const Frustum& frustum, MeshCatalog& catalog, DrawList& out);

    std::vector<std::pair<const core::SceneObject*, glm::mat4>> m_overrides; // sorted by object
    std::vector<Draw> m_opaque; // gathered, before their order is set
    std::vector<Group> m_groups;
};

} // namespace platform::gfx
