/*
 * Draws a scene from one camera as instanced batches. render() has the builder fill m_list from
 * the scene, uploads meshes and textures the catalogue has gained, then passes the lists to
 * queue(), which gathers neighbouring draws that are alike until flush() sends them as one call.
 * The batch, the instance array, the bound program and the pass state are shared between these
 * steps, so a flush() must come before the program or the pass state changes. Hooks let a camera's
 * passes run between the stages, after which the device's cached state is dropped.
 */
#include "platform/gfx/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/texture_cache.h"
#include "platform/scene/camera.h"
#include "platform/scene/camera_noise.h"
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

// The light term is 1 for a side facing the light, 0.2 for one at right angles to it, and reaches
// 0 where the dot product is -0.25. packDepthNormal() is not defined here: SceneProgram::build()
// puts its source in front when DEPTH_NORMALS is set.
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
            // Rows 0 to 7 give 255 and rows 8 to 15 give 196.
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
            // The centre lies at 15.5, between pixels 15 and 16, which keeps the blob symmetric.
            // Pixel (15, 15) has d of about 0.044 and alpha 254; at the corner d is about 1.37, so
            // the clamp is needed to hold alpha at 0.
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
    // render() takes a setup without a camera as a frame to clear and leave empty.
    if (!camera) return {};
    return cameraView(scene, *camera, time, screenSize);
}

ViewSetup cameraView(core::Scene& scene, const scene::Camera& camera, double time, glm::ivec2 screenSize) {
    ViewSetup v;
    v.camera = &camera;
    scene::CameraPose pose;
    // Only the main camera follows the live virtual camera. When there is one, the camera's own
    // transform and its noise component are not read.
    const scene::VirtualCamera* rig = &camera == scene::Camera::main(scene) ? scene::VirtualCamera::live(scene) : nullptr;
    if (rig) {
        pose = rig->cameraPose(time);
    } else {
        const core::Transform& t = camera.transform();
        pose = {t.position(), t.rotation()};
        const auto* noise = camera.object().get<scene::CameraNoise>();
        if (noise && noise->isActiveAndEnabled()) {
            // The offset is along the camera's own axes, so it must use the rotation as it was
            // before the next line adds noise to it.
            pose.position += pose.rotation * noise->positionOffset(time);
            pose.rotation = pose.rotation * noise->rotationOffsetQuat(time);
        }
    }
    // The inverse of the pose: the world is first moved by the negated position, then turned back.
    // Swapping the factors would turn the world about its origin instead of about the camera.
    v.view = glm::mat4_cast(glm::inverse(pose.rotation)) * glm::translate(glm::mat4(1.0f), -pose.position);
    v.projection = camera.projection(scene::Camera::aspectOf(screenSize));
    return v;
}

bool SceneProgram::build(Device& device, bool depthNormals, std::string& error) {
    const std::string header = std::string(depthNormals ? "#define DEPTH_NORMALS\n" : "");
    // The packing functions must precede kFragment, whose main() calls them.
    const std::string fragment = header + (depthNormals ? kDepthNormalsPackingGlsl : "") + kFragment;
    program = device.createProgram(header + kVertex, fragment, error);
    if (!program) return false;
    viewProj = device.uniformLocation(program, "uViewProj");
    light = device.uniformLocation(program, "uLight");
    lightColor = device.uniformLocation(program, "uLightColor");
    ambient = device.uniformLocation(program, "uAmbient");
    lit = device.uniformLocation(program, "uLit");
    // The plain shader has no uView, so the location is negative there and use() skips it.
    view = device.uniformLocation(program, "uView");
    return true;
}

SceneRenderer::SceneRenderer(Device& device)
    : m_device(device), m_files(std::make_unique<TextureCache>(device, "textures", true)) {}

bool SceneRenderer::init(std::string& error) {
    // Both variants are built up front, so a shader that fails to build is reported here and not
    // in the middle of a frame.
    if (!m_plain.build(m_device, false, error) || !m_withDepthNormals.build(m_device, true, error)) return false;
    m_meshes.reserve(64);
    m_textures.reserve(64);
    m_instances.reserve(kInstanceCapacity);
    m_instanceBuffer = m_device.createStreamBuffer(kInstanceCapacity * sizeof(InstanceData));
    // Counted in instances, while the device is given bytes.
    m_instanceBufferSize = kInstanceCapacity;
    const uint8_t white[4] = {255, 255, 255, 255};
    // Stands in for texture id 0 and for files that do not load, so it has to exist before the
    // first upload().
    m_white = m_device.createTexture({1, 1}, white, TextureFilter::Nearest);
    m_owned.push_back(m_white);
    return true;
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : m_meshes)
        for (Device::Mesh& lod : m.lods) m_device.destroyMesh(lod);
    // m_owned holds the white and the procedural textures; those read from files come from m_files
    // and are not destroyed here.
    for (TextureHandle t : m_owned) m_device.destroy(t);
    m_device.destroy(m_instanceBuffer);
    m_device.destroy(m_plain.program);
    m_device.destroy(m_withDepthNormals.program);
}

TextureHandle SceneRenderer::makeTexture(const std::string& name) {
    if (name == "blob") {
        const auto pixels = blobPixels();
        return m_owned.emplace_back(m_device.createTexture({32, 32}, pixels.data(), TextureFilter::Linear));
    }
    if (name == "stripes") {
        const auto pixels = stripesPixels();
        return m_owned.emplace_back(m_device.createTexture({4, 16}, pixels.data(), TextureFilter::Nearest));
    }
    // A PNG under assets/textures/; a missing or broken one is said once and drawn white, so the
    // material's colour still shows.
    const TextureHandle file = m_files->get(name).texture;
    return file ? file : m_white;
}

// Brings m_meshes and m_textures level with the catalogue. Ids are indices into both vectors, so
// entries are appended in id order: with 3 meshes uploaded and 5 in the catalogue, ids 3 and 4 are
// made. Entries already uploaded are not looked at again.
void SceneRenderer::upload() {
    while (m_meshes.size() < m_catalog.meshCount()) {
        const MeshCatalog::Mesh& info = m_catalog[static_cast<MeshId>(m_meshes.size())];
        GpuMesh& g = m_meshes.emplace_back();
        for (int lod = 0; lod < info.lodCount; ++lod) {
            const MeshData data = buildMesh(info.name, MeshCatalog::kLodSides[static_cast<size_t>(lod)]);
            g.lods[static_cast<size_t>(lod)] = m_device.createMesh(data.vertices.data(), data.vertices.size() * sizeof(Vertex),
                                                                    data.indices.data(), data.indices.size());
        }
    }
    while (m_textures.size() < m_catalog.textureCount()) {
        const auto id = static_cast<TextureId>(m_textures.size());
        m_textures.push_back(id == 0 ? m_white : makeTexture(m_catalog.textureName(id)));
    }
}

// Makes `p` the program that flush() draws with. Uniform values belong to a program, so the
// matrices and lighting are set again at each switch. `lighting.towardsLight` must not have zero
// length, as it is normalised here.
void SceneRenderer::use(const SceneProgram& p, const glm::mat4& viewProj, const glm::mat4& view) {
    m_bound = &p;
    m_device.useProgram(p.program);
    m_device.setUniform(p.viewProj, viewProj);
    if (p.view >= 0) m_device.setUniform(p.view, view);
    m_device.setUniform(p.light, glm::normalize(lighting.towardsLight));
    m_device.setUniform(p.lightColor, lighting.lightColor);
    m_device.setUniform(p.ambient, lighting.ambient);
}

// Only neighbours are merged, which keeps the order of the list: draws A, A, B, A become three
// batches. The batch points at its first Draw, so the list must stay unchanged until the flush.
void SceneRenderer::queue(const Draw& d) {
    if (m_batch.count > 0 && !m_batch.first->drawnAlike(d)) flush();
    if (m_batch.count == 0) m_batch = {&d, m_instances.size(), 0};
    // The inverse transpose keeps normals at right angles to stretched surfaces: a model scaled by
    // (2, 1, 1) scales normals by (0.5, 1, 1).
    m_instances.push_back({d.model, glm::transpose(glm::inverse(glm::mat3(d.model))), d.color, d.textureTransform});
    ++m_batch.count;
}

void SceneRenderer::flush() {
    if (m_batch.count == 0) return;
    const Batch b = m_batch;
    // Reset before drawing, so that queue() starts a new batch; `b` keeps what is drawn below.
    m_batch.count = 0;
    // m_instances holds all instances since the last clear, not just this batch. With room for 100
    // and 250 queued, the new size is the larger of 200 and 250.
    if (m_instances.size() > m_instanceBufferSize) {
        // Earlier batches of the frame keep the storage they were drawn from.
        m_instanceBufferSize = std::max(m_instanceBufferSize * 2, m_instances.size());
        m_device.resizeStreamBuffer(m_instanceBuffer, m_instanceBufferSize * sizeof(InstanceData));
    }
    // Each batch is written behind the earlier ones, so data that draws already issued may still
    // read is not overwritten.
    const size_t base = b.instance * sizeof(InstanceData);
    m_device.writeBuffer(m_instanceBuffer, base, &m_instances[b.instance], b.count * sizeof(InstanceData));
    const Draw& d = *b.first;
    const Device::Mesh& shape = m_meshes[d.mesh].lods[d.lod];
    m_device.bindVertexArray(shape.vertexArray);
    m_device.pointInstances(m_instanceBuffer, base);
    m_device.setUniform(m_bound->lit, d.lit ? 1 : 0);
    m_device.bindTexture(0, m_textures[d.texture]);
    PipelineState state = m_passState;
    // Open meshes show both sides and are not culled. A mirroring transform reverses the winding
    // of a closed mesh, so its front faces are then the clockwise ones; without the next line its
    // outside would be culled.
    state.cull = d.closed ? Cull::Back : Cull::Off;
    state.clockwise = d.closed && d.mirrored;
    m_device.setState(state);
    ++m_list.stats.draws;
    m_device.drawIndexedInstanced(shape.indexCount, static_cast<int>(b.count));
}

void SceneRenderer::render(core::Engine& engine, glm::ivec2 screenSize) {
    render(engine, screenSize, mainView(engine.scene(), engine.time().now(), screenSize), nullptr);
}

void SceneRenderer::render(core::Engine& engine, glm::ivec2 screenSize, const ViewSetup& view, SceneHooks* hooks) {
    // Comes before upload(), where makeTexture() asks m_files for textures.
    m_files->use(engine);
    // The camera frame's passes (before this camera, or another camera's) set GL state of their
    // own: until they draw through the device, its cache starts afresh.
    m_device.invalidate();
    const core::Color bg = view.camera ? view.camera->backgroundColor : core::Color{0.0f, 0.0f, 0.0f, 1.0f};
    auto clear = [&] { m_device.clear(screenSize, {bg.r, bg.g, bg.b, 1.0f}); };
    m_instances.clear();
    // A leftover batch would point into the list that the build below refills.
    m_batch.count = 0;
    m_builder.build(engine.scene(), view, screenSize, m_catalog, m_list);
    // With no camera the target is cleared to black, and no hook is called.
    if (!view.camera) {
        clear();
        return;
    }
    // After the build, which is handed the catalogue, so that ids it adds have their mesh and
    // texture before they are drawn.
    upload();
    const glm::mat4 viewProj = view.projection * view.view;

    if (hooks) {
        hooks->beforeOpaques();
        // The hook may have changed GL state behind the device's cache.
        m_device.invalidate();
    }
    // After the early passes, so that nothing they left in the bound target shows beneath the
    // scene.
    clear();
    // The opaque objects write view-space normals and depth too when the target has a second output.
    const bool depthNormals = hooks && hooks->beginDepthNormals();
    use(depthNormals ? m_withDepthNormals : m_plain, viewProj, view.view);
    // Cull and winding are only placeholders in a pass state: flush() sets both for each batch.
    m_passState = {DepthTest::Less, true, Blend::Off, Cull::Off, false};
    for (const Draw& d : m_list.opaque) queue(d);
    // The last opaque batch has to be drawn while the second output is still attached and its
    // program bound.
    flush();
    if (depthNormals) {
        hooks->endDepthNormals();
        // Particles and all that follows write colour only, so the plain program takes over.
        use(m_plain, viewProj, view.view);
    }
    for (const Draw& d : m_list.particles) queue(d);
    flush();
    if (hooks) {
        hooks->afterOpaques();
        m_device.invalidate();
        // The passes may have bound programs of their own, and invalidate() dropped what was known
        // of ours.
        use(m_plain, viewProj, view.view);
    }
    m_passState = {DepthTest::Less, false, Blend::Alpha, Cull::Off, false};
    // Blending depends on order: shadows go down first, then the translucent objects in list
    // order, over the opaque image.
    for (const Draw& d : m_list.shadows) queue(d);
    for (const Draw& d : m_list.translucent) queue(d);
    flush();
    m_instances.clear();
    // Left as the passes and the UI expect it.
    m_device.setState({DepthTest::Less, true, Blend::Off, Cull::Off, false});
    m_device.bindVertexArray({});
    if (hooks) hooks->afterTransparents();
    // The last hook may also have changed GL state, so whoever draws next through the device
    // starts from a fresh cache.
    m_device.invalidate();
}

} // namespace platform::gfx
