#include "platform/gfx/camera_frame.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/assets_types.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/ui_renderer.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_texture.h"

namespace platform::gfx {

namespace {

const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen, made from the vertex number alone.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

const char* kDepthNormalsVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vPos;
void main() {
    vec4 v = uModelView * vec4(aPos, 1.0);
    vNormal = uNormal * aNormal;
    vPos = v.xyz;
    gl_Position = uProjection * v;
}
)";

// View-space normal and view depth (world units in front of the camera), packed; a pixel where
// nothing opaque is drawn keeps the clear value, all zero.
const char* kDepthNormalsFragment = R"(
in vec3 vNormal;
in vec3 vPos;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // Both sides are drawn: the side seen is the one facing the camera.
    if (dot(n, vPos) > 0.0) n = -n;
    fragColor = packDepthNormal(n, vPos.z);
}
)";

// The tile tests' answers are kept in a strip a few texels wide, rows of tiles one after the
// other, rather than in a picture of the grid: the rasteriser shares a target's drawing out among
// its threads by 64x64 areas, which a small picture would leave to one or two of them.
constexpr int kStripWidth = 8;

// Put before a tile test: the tile its fragment answers for.
const char* kTileTestPrelude = R"(
uniform ivec2 _OverlayGrid;
uniform int _OverlayStrip;
ivec2 overlayTile() {
    int k = int(gl_FragCoord.y) * _OverlayStrip + int(gl_FragCoord.x);
    return ivec2(k % _OverlayGrid.x, k / _OverlayGrid.x);
}
)";

// One point sprite a tile of an overlay, where its tile test said it may draw.
const char* kTilePointsVertex = R"(
uniform sampler2D _OverlayTiles;
uniform ivec2 _OverlayGrid;
uniform int _OverlayStrip;
uniform float uTileSize;
void main() {
    int k = gl_VertexID;
    ivec2 tile = ivec2(k % _OverlayGrid.x, k / _OverlayGrid.x);
    // The viewport spans the whole grid, so a tile's centre is at (tile + 0.5) / grid of it; a
    // tile with nothing to draw is put beyond the far plane, where it is clipped.
    vec2 p = (vec2(tile) + 0.5) / vec2(_OverlayGrid) * 2.0 - 1.0;
    bool draw = texelFetch(_OverlayTiles, ivec2(k % _OverlayStrip, k / _OverlayStrip), 0).r > 0.0;
    gl_Position = draw ? vec4(p, 0.0, 1.0) : vec4(0.0, 0.0, 2.0, 1.0);
    gl_PointSize = uTileSize;
}
)";

// What an overlay's source is put between: drawn over an image in place (a pixel it keeps is
// discarded), and drawn as an image is copied (a pixel it keeps is the image's).
const char* kOverlayInPlaceHead = "out vec4 fragColor;\n#define OVERLAY_KEEP discard\n";
const char* kOverlayInPlaceMain = R"(
void main() {
    vec4 c = overlay();
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";
const char* kOverlayDuringCopyHead = "in vec2 vUv;\nuniform sampler2D _OverlayImage;\nout vec4 fragColor;\n"
                                     "#define OVERLAY_KEEP return vec4(0.0)\n";
const char* kOverlayDuringCopyMain = R"(
void main() {
    vec4 image = texture(_OverlayImage, vUv);
    vec4 c = overlay();
    // As the overlay's blending does: its colour by its alpha, the image's own alpha kept.
    fragColor = vec4(mix(image.rgb, c.rgb, c.a), image.a);
}
)";
constexpr const char* kOverlayImageSampler = "_OverlayImage";

constexpr const char* kCopyShader = "Hidden/BlitCopy";
constexpr const char* kTilesSampler = "_OverlayTiles";
constexpr int kTile = RenderPipeline::kOverlayTile;
// Full-screen passes test and write no depth and cull nothing.
constexpr PipelineState kFullScreenState{DepthTest::Off, false, Blend::Off, Cull::Off, false};
// What the scene renderer leaves for the passes and the UI, and a full-screen pass leaves again.
constexpr PipelineState kLeftState{DepthTest::Less, true, Blend::Off, Cull::Off, false};

} // namespace

CameraFrame::~CameraFrame() = default;

void CameraFrame::render(core::Engine& engine, RenderPipeline& pipeline, SceneRenderer& scene, UiRenderer& ui,
                         glm::ivec2 screenSize) {
    m_engine = &engine;
    m_pipeline = &pipeline;
    m_scene = &scene;
    m_ui = &ui;
    Device& device = scene.device();
    m_screenFbo = device.boundFramebuffer();

    // Cameras that draw into textures first, lowest depth first, so the screen can show their images.
    m_textureCameras.clear();
    for (const scene::Camera& c : engine.scene().each<scene::Camera>())
        if (c.targetTexture) m_textureCameras.push_back(&c);
    for (size_t i = 1; i < m_textureCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_textureCameras[j]->depth < m_textureCameras[j - 1]->depth; --j)
            std::swap(m_textureCameras[j], m_textureCameras[j - 1]);
    const scene::Camera* main = scene::Camera::main(engine.scene());
    for (const scene::Camera* c : m_textureCameras) {
        // Held here: an end-of-camera handler may take the texture off the camera.
        const std::shared_ptr<scene::RenderTexture> texture = c->targetTexture;
        if (texture) renderCamera(*c, texture.get(), texture->size(), c == main);
    }

    main = scene::Camera::main(engine.scene());
    if (main && !main->targetTexture) {
        renderCamera(*main, nullptr, screenSize, true);
    } else {
        // The main camera draws elsewhere (or there is none): the screen shows the UI on black.
        device.bindFramebuffer(m_screenFbo, screenSize);
        device.clear(screenSize, {0.0f, 0.0f, 0.0f, 1.0f});
        ui.render(engine, screenSize);
        device.invalidate();
    }
    device.bindFramebuffer(m_screenFbo, screenSize);
}

void CameraFrame::renderCamera(const scene::Camera& camera, scene::RenderTexture* texture, glm::ivec2 size, bool withUi) {
    RenderTarget* destination = texture ? targetOf(*texture, &m_scene->device()) : nullptr;
    if (texture && !destination) {
        warnOnce("Renderer: the driver refuses a render texture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                 "; the camera \"" + camera.object().name() + "\" is not drawn into it");
        return;
    }
    auto bindDestination = [&] {
        if (destination) {
            destination->bind();
        } else {
            m_scene->device().bindFramebuffer(m_screenFbo, size);
        }
    };
    m_view = cameraView(m_engine->scene(), camera, m_engine->time().now(), size);
    m_alongside = nullptr;
    m_alongsideAttached = false;
    m_opaquesDrawn = false;
    m_copyOverlay = nullptr;
    m_data = {&camera, m_view.view, m_view.projection, size, camera.farClip};
    m_queue.clear();
    for (const auto& feature : m_pipeline->features())
        if (feature->isActive) feature->addRenderPasses(m_queue, *this);

    if (m_queue.empty() || !ensurePrograms() || !m_colour.ensure(m_scene->device(), size, 24)) {
        bindDestination();
        m_scene->render(*m_engine, size, m_view, nullptr);
    } else {
        m_bound = &m_colour;
        for (RenderPass* pass : m_queue.passes()) pass->configure(*this);
        m_colour.bind();
        m_scene->render(*m_engine, size, m_view, this);
        // Before the passes clean up: an overlay drawn during the copy reads their textures.
        copyToDestination(destination, size);
        for (RenderPass* pass : m_queue.passes()) pass->frameCleanup(*this);
        for (Global& g : m_globals) g.target = nullptr;
        m_bound = nullptr;
        m_alongside = nullptr;
        bindDestination();
    }
    if (withUi) {
        m_ui->render(*m_engine, size);
        m_scene->device().invalidate();
    }
    m_pipeline->notifyEndCameraRendering({camera, texture, destination, size});
}

void CameraFrame::runPasses(int fromEvent, int toEvent) {
    bool ran = false;
    for (RenderPass* pass : m_queue.passes()) {
        const int event = static_cast<int>(pass->renderPassEvent);
        if (event < fromEvent || event >= toEvent) continue;
        // Nothing is drawn into the camera's image after its last pass when that runs after the
        // transparent objects: an overlay it draws can wait for the copy to the destination.
        m_lastPassRunning = fromEvent >= 450 && pass == m_queue.passes().back();
        pass->execute(*this);
        m_lastPassRunning = false;
        ran = true;
    }
    if (ran && m_bound) m_bound->bind();
}

void CameraFrame::copyToDestination(RenderTarget* destination, glm::ivec2 size) {
    BlitProgram* p = m_copyOverlay;
    m_copyOverlay = nullptr;
    if (p && !p->duringCopyTried) {
        p->duringCopyTried = true;
        const std::string* source = m_pipeline->blitShader(p->shader);
        if (source) link(p->duringCopy, kFullScreenVertex, kOverlayDuringCopyHead + *source + kOverlayDuringCopyMain, p->shader);
    }
    Device& device = m_scene->device();
    device.invalidate();
    const uint32_t to = destination ? destination->framebuffer() : m_screenFbo;
    if (!p || !p->duringCopy.program) {
        // The overlay could not wait after all: drawn over the image first, as usual.
        if (p) drawBlit(*p, m_colour, m_colour, m_copyOverlayMaterial);
        // A full-screen copy shader rather than the driver's framebuffer copy, which llvmpipe
        // does not share out among its threads as well.
        BlitProgram* copy = blitProgram(kCopyShader);
        if (!copy || !copy->full.program) {
            device.copyFramebuffer(m_colour.framebuffer(), to, size);
            return;
        }
        p = copy;
        device.bindFramebuffer(to, size);
        device.setState(kFullScreenState);
        bindInputs(p->full, m_colour, nullptr);
        device.drawFullScreen();
        device.setState(kLeftState);
        return;
    }
    device.bindFramebuffer(to, size);
    device.setState(kFullScreenState);
    bindInputs(p->duringCopy, m_colour, m_copyOverlayMaterial);
    device.drawFullScreen();
    device.setState(kLeftState);
}

bool CameraFrame::drawOpaquesAlongside(RenderTarget& target, const core::Material& overrideMaterial) {
    if (m_opaquesDrawn || !m_bound || overrideMaterial.shader != kDepthNormalsShader || target.size() != m_bound->size())
        return false;
    m_alongside = &target;
    m_alongsideMaterial = &overrideMaterial;
    return true;
}

bool CameraFrame::beginDepthNormals() {
    if (!m_alongside || !m_bound) return false;
    // The camera's target with the texture as its second colour output, both written from here
    // until endDepthNormals(); cleared here, with the camera's own clear just done, rather than as
    // a frame of its own.
    m_alongsideAttached = m_scene->device().attachSecondOutput(m_bound->framebuffer(), m_alongside->colourTexture());
    if (!m_alongsideAttached) {
        warnOnce("Renderer: the driver cannot draw the depth-and-normals texture alongside the camera's image; "
                 "the opaque objects are drawn into it a second time");
    }
    return m_alongsideAttached;
}

void CameraFrame::endDepthNormals() { m_scene->device().detachSecondOutput(); }

void CameraFrame::afterOpaques() {
    m_opaquesDrawn = true;
    if (m_alongside && !m_alongsideAttached) {
        // Promised a texture that the camera's drawing could not fill: draw it the long way.
        setRenderTarget(*m_alongside, true, {0.0f, 0.0f, 0.0f, 0.0f});
        drawOpaques(*m_alongsideMaterial);
        m_bound->bind();
    }
    m_alongside = nullptr;
    runPasses(250, 450);
}

bool CameraFrame::ensurePrograms() {
    if (m_programsTried) return m_programsOk;
    m_programsTried = true;
    std::string error;
    const std::string fragment = std::string(kDepthNormalsPackingGlsl) + kDepthNormalsFragment;
    Device& device = m_scene->device();
    m_depthNormals = device.createProgram(kDepthNormalsVertex, fragment, error);
    if (!m_depthNormals) {
        warnOnce("Renderer: the depth-and-normals shader does not build (" + error + "); the camera passes are off");
        return false;
    }
    m_uModelView = device.uniformLocation(m_depthNormals, "uModelView");
    m_uProjection = device.uniformLocation(m_depthNormals, "uProjection");
    m_uNormal = device.uniformLocation(m_depthNormals, "uNormal");
    m_tilePoints = device.largestPoint() >= float(kTile);
    m_programsOk = true;
    return true;
}

RenderTarget* CameraFrame::getTemporary(std::string_view name, glm::ivec2 size, int depthBits, TargetFormat format,
                                        bool linearFilter) {
    Temporary* slot = nullptr;
    for (Temporary& t : m_temporaries)
        if (t.name == name) slot = &t;
    if (!slot) slot = &m_temporaries.emplace_back(Temporary{std::string(name), std::make_unique<RenderTarget>(), false});
    if (!slot->target->ensure(m_scene->device(), size, depthBits, format, linearFilter)) {
        warnOnce("Renderer: the driver refuses the temporary target \"" + slot->name + "\"");
        return nullptr;
    }
    slot->inUse = true;
    return slot->target.get();
}

void CameraFrame::releaseTemporary(std::string_view name) {
    for (Temporary& t : m_temporaries)
        if (t.name == name) {
            t.inUse = false;
            for (Global& g : m_globals)
                if (g.target == t.target.get()) g.target = nullptr;
        }
}

void CameraFrame::setRenderTarget(RenderTarget& target, bool clear, const core::Color& colour) {
    target.bind();
    if (clear) m_scene->device().clear(target.size(), {colour.r, colour.g, colour.b, colour.a});
}

void CameraFrame::drawOpaques(const core::Material& overrideMaterial) {
    if (overrideMaterial.shader != kDepthNormalsShader) {
        warnOnce("Renderer: \"" + overrideMaterial.shader + "\" cannot override the opaque objects' materials (only \"" +
                 kDepthNormalsShader + "\" can); nothing drawn");
        return;
    }
    Device& device = m_scene->device();
    device.invalidate();
    device.useProgram(m_depthNormals);
    device.setUniform(m_uProjection, m_data.projection);
    device.setState({DepthTest::Less, true, Blend::Off, Cull::Off, false});
    const glm::mat4 view = m_data.view;
    m_scene->eachOpaque([&](VertexArrayHandle vertexArray, int count, const glm::mat4& model) {
        const glm::mat4 modelView = view * model;
        device.setUniform(m_uModelView, modelView);
        device.setUniform(m_uNormal, glm::transpose(glm::inverse(glm::mat3(modelView))));
        device.bindVertexArray(vertexArray);
        device.drawIndexed(count);
    });
    device.bindVertexArray({});
}

void CameraFrame::blit(RenderTarget& source, RenderTarget& destination, const core::Material* material, int /*passIndex*/) {
    // Every blit shader has one pass, so any pass index (-1: all) draws it.
    if (!material && source.size() == destination.size()) {
        m_scene->device().copyFramebuffer(source.framebuffer(), destination.framebuffer(), source.size());
        return;
    }
    BlitProgram* p = blitProgram(material ? std::string_view(material->shader) : std::string_view(kCopyShader));
    if (!p || !p->full.program) return;
    // A shader that reads its source must not draw into it.
    if (&source == &destination && !p->overlay) return;
    if (p->overlay && m_lastPassRunning && &destination == &m_colour && !m_copyOverlay) {
        m_copyOverlay = p;
        m_copyOverlayMaterial = material;
        return;
    }
    drawBlit(*p, source, destination, material);
}

void CameraFrame::drawBlit(BlitProgram& p, RenderTarget& source, RenderTarget& destination, const core::Material* material) {
    // Targets are made and bound behind the device's back.
    Device& device = m_scene->device();
    device.invalidate();
    if (!p.tileTest.program || !drawOverlayTiles(p, source, destination, material)) {
        destination.bind();
        PipelineState state = kFullScreenState;
        // An overlay keeps the image's own alpha.
        if (p.overlay) state.blend = Blend::Overlay;
        device.setState(state);
        bindInputs(p.full, source, material);
        device.drawFullScreen();
    }
    device.setState(kLeftState);
}

bool CameraFrame::drawOverlayTiles(BlitProgram& p, RenderTarget& source, RenderTarget& target, const core::Material* material) {
    const glm::ivec2 grid = (target.size() + (kTile - 1)) / kTile;
    const int tiles = grid.x * grid.y;
    int strip = kStripWidth;
    while (tiles / strip > 2048) strip *= 2; // within any driver's texture size
    Device& device = m_scene->device();
    if (!m_tilePoints || !m_tiles.ensure(device, {strip, (tiles + strip - 1) / strip}, 0)) return false;
    device.invalidate();
    // The test, a texel a tile.
    m_tiles.bind();
    device.setState(kFullScreenState);
    bindInputs(p.tileTest, source, material);
    device.setUniform(p.tileTestGrid, grid);
    device.setUniform(p.tileTestStrip, strip);
    device.drawFullScreen();
    // The overlay on the tiles it passed: a viewport over the whole grid puts every tile's point
    // inside it; what falls beyond the target is not drawn.
    device.bindFramebuffer(target.framebuffer(), grid * kTile);
    PipelineState state = kFullScreenState;
    state.blend = Blend::Overlay;
    device.setState(state);
    const int unit = bindInputs(p.tileDraw, source, material);
    device.bindTexture(unit, m_tiles.colour());
    device.setUniform(p.tiles, unit);
    device.setUniform(p.tileDrawGrid, grid);
    device.setUniform(p.tileDrawStrip, strip);
    device.setUniform(p.tileSize, float(kTile));
    device.drawPoints(tiles);
    target.bind();
    return true;
}

int CameraFrame::bindInputs(const ShaderBinding& binding, const RenderTarget& source, const core::Material* material) {
    Device& device = m_scene->device();
    device.useProgram(binding.program);
    device.bindTexture(0, source.colour());
    device.setUniform(binding.mainTex, 0);
    if (material)
        device.setUniform(binding.baseColor, glm::vec4(material->baseColor.r, material->baseColor.g, material->baseColor.b, material->baseColor.a));
    device.setUniform(binding.texelSize, 1.0f / glm::vec2(source.size()));
    int unit = 1;
    for (const auto& [name, location] : binding.samplers) {
        const RenderTarget* global = globalTexture(name);
        device.bindTexture(unit, global ? global->colour() : TextureHandle{});
        device.setUniform(location, unit);
        ++unit;
    }
    return unit;
}

bool CameraFrame::isOverlay(const core::Material& material) const {
    return m_pipeline && m_pipeline->isOverlayShader(material.shader);
}

CameraFrame::BlitProgram* CameraFrame::blitProgram(std::string_view shader) {
    for (BlitProgram& p : m_blits)
        if (p.shader == shader) return &p;
    BlitProgram& p = m_blits.emplace_back();
    p.shader = std::string(shader);
    const std::string* source = m_pipeline->blitShader(shader);
    if (!source && shader != kCopyShader) {
        warnOnce("Renderer: no blit shader \"" + p.shader + "\" is registered; the pass draws nothing");
        return &p;
    }
    p.overlay = m_pipeline->isOverlayShader(shader);
    const std::string fragment = !source ? std::string(kCopyFragment)
                                 : p.overlay ? kOverlayInPlaceHead + *source + kOverlayInPlaceMain
                                             : *source;
    if (!link(p.full, kFullScreenVertex, fragment, p.shader)) {
        p.overlay = false;
        return &p;
    }
    const std::string* tileTest = p.overlay ? m_pipeline->blitTileTest(shader) : nullptr;
    if (tileTest) {
        // Without the pair the overlay is drawn over the whole image, which looks the same.
        ShaderBinding test, draw;
        if (link(test, kFullScreenVertex, kTileTestPrelude + *tileTest, p.shader + " (tile test)") &&
            link(draw, kTilePointsVertex, fragment, p.shader + " (on tiles)")) {
            p.tileTest = std::move(test);
            p.tileDraw = std::move(draw);
            const Device& device = m_scene->device();
            p.tiles = device.uniformLocation(p.tileDraw.program, kTilesSampler);
            p.tileDrawGrid = device.uniformLocation(p.tileDraw.program, "_OverlayGrid");
            p.tileDrawStrip = device.uniformLocation(p.tileDraw.program, "_OverlayStrip");
            p.tileSize = device.uniformLocation(p.tileDraw.program, "uTileSize");
            p.tileTestGrid = device.uniformLocation(p.tileTest.program, "_OverlayGrid");
            p.tileTestStrip = device.uniformLocation(p.tileTest.program, "_OverlayStrip");
        }
    }
    return &p;
}

bool CameraFrame::link(ShaderBinding& binding, const char* vertex, const std::string& fragment, const std::string& shader) {
    Device& device = m_scene->device();
    std::string error;
    const ProgramHandle program = device.createProgram(vertex, fragment, error);
    if (!program) {
        warnOnce("Renderer: the blit shader \"" + shader + "\" does not build: " + error);
        return false;
    }
    binding.mainTex = device.uniformLocation(program, "_MainTex");
    if (binding.mainTex < 0) binding.mainTex = device.uniformLocation(program, kOverlayImageSampler);
    binding.baseColor = device.uniformLocation(program, "_BaseColor");
    binding.texelSize = device.uniformLocation(program, "_TexelSize");
    // Every other sampler reads the global texture of its name.
    for (const std::string& name : device.samplerUniforms(program))
        if (name != "_MainTex" && name != kTilesSampler && name != kOverlayImageSampler)
            binding.samplers.emplace_back(name, device.uniformLocation(program, name.c_str()));
    binding.program = program;
    return true;
}

void CameraFrame::setGlobalTexture(std::string_view name, RenderTarget* target) {
    for (Global& g : m_globals)
        if (g.name == name) {
            g.target = target;
            return;
        }
    m_globals.push_back({std::string(name), target});
}

RenderTarget* CameraFrame::globalTexture(std::string_view name) const {
    for (const Global& g : m_globals)
        if (g.name == name) return g.target;
    return nullptr;
}

void CameraFrame::warnOnce(const std::string& message) {
    for (const std::string& w : m_warned)
        if (w == message) return;
    m_warned.push_back(message);
    if (m_engine) m_engine->log().warning(message);
}

} // namespace platform::gfx
