// Draws the scene's mesh renderers as the main camera sees them: procedural meshes, materials
// with "_BaseColor" and an optional main texture (procedural, or a PNG under assets/textures/),
// one directional light and ambient light. Opaque objects and particles first, then blob
// shadows, then translucent objects from far to near. Closed meshes are drawn front faces only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/assets_types.h"
#include "platform/gfx/frustum.h"
#include "platform/gfx/gl_program.h"
#include "platform/gfx/texture_cache.h"

namespace platform::core {
class Engine;
class Scene;
class SceneObject;
} // namespace platform::core

namespace platform::scene {
class Camera;
class MeshRenderer;
class ParticleEmitter;
} // namespace platform::scene

namespace platform::gfx {

// The light of every scene: one directional light (towards the light, world space) and ambient.
struct Lighting {
    glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
    glm::vec3 lightColor{0.72f, 0.70f, 0.64f};
    glm::vec3 ambient{0.40f, 0.42f, 0.48f};
};

// What the main camera renders from this frame.
struct ViewSetup {
    const scene::Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

// The main camera's view at `time`: the live virtual camera's pose (its noise included) when the
// scene has one, else the camera's own transform with the camera noise of its own object added.
// The camera is null when the scene has no main camera.
ViewSetup mainView(core::Scene& scene, double time, glm::ivec2 screenSize);
// `camera`'s view at `time`: as mainView() for the main camera, else its own transform and noise.
ViewSetup cameraView(core::Scene& scene, const scene::Camera& camera, double time, glm::ivec2 screenSize);

// The points of a camera's frame where a render pipeline's passes run. Each hook leaves the
// camera's target bound again, with its viewport, when it returns.
class SceneHooks {
public:
    virtual ~SceneHooks() = default;
    virtual void beforeOpaques() = 0;
    // Called after beforeOpaques() and the clear: true when the bound target has been given a
    // second colour output (location 1) for the opaque objects' view-space normals and depth,
    // which the renderer then writes; endDepthNormals() follows once they are drawn.
    virtual bool beginDepthNormals() { return false; }
    virtual void endDepthNormals() {}
    virtual void afterOpaques() = 0;
    virtual void afterTransparents() = 0;
};

// What the last frame drew: mesh renderers drawn and those left out as outside the camera's view.
struct SceneDrawStats {
    int drawn = 0;
    int culled = 0;
    long triangles = 0; // of the drawn ones, at the detail they were drawn with
    int draws = 0;      // instanced draw calls, shadows and particles included
};

// The scene's shader program, with or without the second output, and its uniforms.
struct SceneProgram {
    GlProgram program;
    GLint viewProj = -1, light = -1, lightColor = -1, ambient = -1, lit = -1, view = -1;
    bool build(bool depthNormals, std::string& error);
};

class SceneRenderer {
public:
    // Needs a current GL context; returns false with the reason when the shaders do not build.
    bool init(std::string& error);
    ~SceneRenderer();

    // Clears to the main camera's background and draws every visible mesh renderer of `engine`'s
    // scene into the bound framebuffer of `screenSize`. Without a main camera only clears.
    void render(core::Engine& engine, glm::ivec2 screenSize);
    // The same for the camera of `view`, calling `hooks` (optional) at their points.
    void render(core::Engine& engine, glm::ivec2 screenSize, const ViewSetup& view, SceneHooks* hooks);

    // Calls `draw(vao, indexCount, model)` for each opaque object of the frame being drawn.
    template <class F>
    void eachOpaque(F&& draw) const {
        for (const DrawItem& item : m_opaque) {
            const GpuShape& shape = item.mesh->lods[static_cast<size_t>(item.lod)];
            draw(shape.vao, shape.count, item.model);
        }
    }

    // The last frame's counts (mesh renderers only: shadows and particles are not counted).
    const SceneDrawStats& stats() const { return m_stats; }

    Lighting lighting;

private:
    struct GpuShape {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0; // indices
    };
    // A mesh at each level of detail: the full one first, then with fewer sides (round shapes only).
    struct GpuMesh {
        std::array<GpuShape, 3> lods;
        int lodCount = 1;
        glm::vec3 centre{0.0f};      // of the mesh's bounding box, local space
        glm::vec3 halfExtents{0.0f}; // of that box
        bool closed = true; // every face has a back that is never seen
    };
    struct DrawItem {
        const scene::MeshRenderer* renderer;
        const GpuMesh* mesh;
        int lod;
        GLuint texture;
        glm::mat4 model;
        float depth;
        uint32_t order; // in the scene
    };
    // What each drawn copy of a mesh gets from the instance buffer.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;
        glm::vec4 color;
        glm::vec4 texture; // scale in xy, offset in zw
    };
    // Consecutive instances of one shape drawn alike, in one instanced draw.
    struct Batch {
        const GpuShape* shape = nullptr;
        GLuint texture = 0;
        bool lit = true, closed = true, mirrored = false;
        size_t first = 0, count = 0;
    };
    // A run of m_opaque drawn alike, and the depth of its nearest object.
    struct Group {
        size_t begin, end;
        float nearest;
    };
    static constexpr GLuint kFirstInstanceAttribute = 3, kLastInstanceAttribute = 11;
    static constexpr size_t kInstanceCapacity = 2048;

    // The sides of the round meshes at each level of detail, and the largest radius on screen, in
    // pixels, that each coarser level is drawn at.
    static constexpr std::array<int, 3> kLodSides{32, 16, 8};
    static constexpr std::array<float, 3> kLodMaxPixels{0.0f, 40.0f, 12.0f};

    const GpuMesh& mesh(const std::string& name);
    // The level of detail `mesh` is drawn with at `model`, `depth` in front of the camera of `view`.
    static int lodFor(const GpuMesh& mesh, const glm::mat4& model, const ViewSetup& view, float depth, float screenHeight);
    GLuint texture(const std::string& name);
    // Adds a copy of the mesh to the batch being gathered; a copy drawn otherwise draws that batch first.
    void queue(const DrawItem& item);
    void queue(const GpuMesh& mesh, int lod, const core::Material& material, const glm::mat4& model);
    void queue(const GpuMesh& mesh, int lod, const core::Material& material, const glm::mat4& model, GLuint texture);
    // Draws the gathered batch, if any.
    void flush();
    // Sorts m_opaque into runs drawn alike and fills m_groups in the order they are drawn.
    void groupOpaques();
    void drawShadows(core::Scene& scene, const Frustum& frustum);
    void drawParticles(core::Scene& scene, const Frustum& frustum);
    // The objects whose mesh is drawn with another matrix than their own (liquid levels, poses).
    void collectOverrides(core::Scene& scene);
    const glm::mat4* overrideOf(const core::SceneObject* object) const;

    // Binds `p` with the frame's camera and light.
    void use(const SceneProgram& p, const glm::mat4& viewProj, const glm::mat4& view);

    SceneProgram m_plain;
    SceneProgram m_withDepthNormals;
    const SceneProgram* m_bound = &m_plain;
    std::unordered_map<std::string, GpuMesh> m_meshes;
    std::unordered_map<std::string, GLuint> m_textures;
    TextureCache m_files{"textures", true};
    GLuint m_white = 0;
    std::vector<std::pair<const core::SceneObject*, glm::mat4>> m_overrides; // sorted by object
    std::vector<DrawItem> m_opaque;
    std::vector<DrawItem> m_translucent;
    std::vector<Group> m_groups;
    std::vector<Instance> m_instances; // this frame's, in the order drawn
    Batch m_batch;
    GLuint m_instanceVbo = 0;
    size_t m_instanceBufferSize = 0; // in instances
    core::Material m_shadowMaterial;
    core::Material m_particleMaterial;
    SceneDrawStats m_stats;
};

} // namespace platform::gfx
