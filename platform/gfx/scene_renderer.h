// Draws the scene's mesh renderers as a camera sees them: procedural meshes, materials with
// "_BaseColor" and an optional main texture (procedural, or a PNG under assets/textures/), one
// directional light and ambient light. What is drawn, and in what order, is the frame's draw list
// (draw_list.h); this turns it into instanced draws through the device (gpu_device.h). Opaque
// objects and particles first, then blob shadows, then translucent objects from far to near.
// Closed meshes are drawn front faces only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/draw_list.h"
#include "platform/gfx/gpu_device.h"

namespace platform::core {
class Engine;
class Scene;
} // namespace platform::core

namespace platform::gfx {

class TextureCache;

// The light of every scene: one directional light (towards the light, world space) and ambient.
struct Lighting {
    glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
    glm::vec3 lightColor{0.72f, 0.70f, 0.64f};
    glm::vec3 ambient{0.40f, 0.42f, 0.48f};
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

// The scene's shader program, with or without the second output, and its uniforms.
struct SceneProgram {
    ProgramHandle program;
    int viewProj = -1, light = -1, lightColor = -1, ambient = -1, lit = -1, view = -1;
    bool build(Device& device, bool depthNormals, std::string& error);
};

class SceneRenderer {
public:
    // Draws through `device`, which outlives it.
    explicit SceneRenderer(Device& device);
    ~SceneRenderer();
    // False with the reason when the shaders do not build.
    bool init(std::string& error);

    // Clears to the main camera's background and draws every visible mesh renderer of `engine`'s
    // scene into the bound framebuffer of `screenSize`. Without a main camera only clears.
    void render(core::Engine& engine, glm::ivec2 screenSize);
    // The same for the camera of `view`, calling `hooks` (optional) at their points.
    void render(core::Engine& engine, glm::ivec2 screenSize, const ViewSetup& view, SceneHooks* hooks);

    // Calls `draw(vertexArray, indexCount, model)` for each opaque object of the frame being drawn.
    template <class F>
    void eachOpaque(F&& draw) const {
        for (const Draw& d : m_list.opaque) {
            const Device::Mesh& shape = m_meshes[d.mesh].lods[d.lod];
            draw(shape.vertexArray, shape.indexCount, d.model);
        }
    }

    // The last frame's counts (mesh renderers only: shadows and particles are not counted).
    const SceneDrawStats& stats() const { return m_list.stats; }
    // The frame's draw list, as the last frame built it.
    const DrawList& drawList() const { return m_list; }
    Device& device() { return m_device; }

    Lighting lighting;

private:
    // A mesh at each level of detail: the full one first, then with fewer sides (round shapes only).
    struct GpuMesh {
        std::array<Device::Mesh, 3> lods;
    };
    // Consecutive draws alike, in one instanced draw.
    struct Batch {
        const Draw* first = nullptr;
        size_t instance = 0, count = 0;
    };
    static constexpr size_t kInstanceCapacity = 2048;

    // Makes the GPU meshes and textures the catalog names and the GPU does not have yet.
    void upload();
    TextureHandle makeTexture(const std::string& name);
    // Adds `d` to the batch being gathered; a draw unlike it draws that batch first.
    void queue(const Draw& d);
    // Draws the gathered batch, if any.
    void flush();
    // Binds `p` with the frame's camera and light.
    void use(const SceneProgram& p, const glm::mat4& viewProj, const glm::mat4& view);

    Device& m_device;
    SceneProgram m_plain;
    SceneProgram m_withDepthNormals;
    const SceneProgram* m_bound = &m_plain;
    MeshCatalog m_catalog;
    DrawListBuilder m_builder;
    DrawList m_list;
    std::vector<GpuMesh> m_meshes;          // by MeshId
    std::vector<TextureHandle> m_textures;  // by TextureId
    std::vector<TextureHandle> m_owned;     // the procedural ones, made here
    std::unique_ptr<TextureCache> m_files;
    TextureHandle m_white;
    std::vector<InstanceData> m_instances; // this frame's, in the order drawn
    Batch m_batch;
    BufferHandle m_instanceBuffer;
    size_t m_instanceBufferSize = 0; // in instances
    PipelineState m_passState;       // of the pass being drawn; culling set per batch
};

} // namespace platform::gfx
