/*
 * Draws the frame's cameras with the passes their features enqueue. render() handles the cameras
 * with a texture in depth order, then the screen, and gives each to renderCamera(), which has the
 * scene drawn into m_colour with this object as its hooks and copies the result to the
 * destination. In between, the scene calls the hooks, and runPasses() runs the queued passes that
 * belong to that moment. Passes draw through the context methods and hand images to one another by
 * name, as temporaries and global textures. render() stores the pipeline, scene and engine that
 * the rest relies on.
 */
#include "platform/gfx/camera_frame.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/assets_types.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/gl.h"
#include "platform/gfx/ui_renderer.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_texture.h"

namespace platform::gfx {

namespace {

// Vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3).
// The part inside the screen has vUv from 0 to 1, and no vertex buffer is needed.
const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen, made from the vertex number alone.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Used for kCopyShader when the pipeline has no source of its own under that name.
const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// vPos and vNormal stay in view space, where the camera is at the origin, so the fragment shader
// can use vPos as the viewing direction.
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

constexpr const char* kCopyShader = "Hidden/BlitCopy";

} // namespace

// The vertex array is a raw GL name, so the GL context must still be current here.
CameraFrame::~CameraFrame() {
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

void CameraFrame::render(core::Engine& engine, RenderPipeline& pipeline, SceneRenderer& scene, UiRenderer& ui,
                         glm::ivec2 screenSize) {
    // The hooks and context methods receive none of these as arguments, so they read them from the
    // members.
    m_engine = &engine;
    m_pipeline = &pipeline;
    m_scene = &scene;
    m_ui = &ui;
    // The window's framebuffer is not number 0 on every platform, so the one bound on entry is
    // remembered and bound again at the end.
    GLint screen = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
    m_screenFbo = static_cast<GLuint>(screen);

    // Cameras that draw into textures first, lowest depth first, so the screen can show their images.
    m_textureCameras.clear();
    for (const scene::Camera& c : engine.scene().each<scene::Camera>())
        if (c.targetTexture) m_textureCameras.push_back(&c);
    // An insertion sort in place: depths 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. The strict
    // comparison keeps cameras of equal depth in scene order.
    for (size_t i = 1; i < m_textureCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_textureCameras[j]->depth < m_textureCameras[j - 1]->depth; --j)
            std::swap(m_textureCameras[j], m_textureCameras[j - 1]);
    const scene::Camera* main = scene::Camera::main(engine.scene());
    for (const scene::Camera* c : m_textureCameras) {
        // Held here: an end-of-camera handler may take the texture off the camera.
        const std::shared_ptr<scene::RenderTexture> texture = c->targetTexture;
        // Tested again because a handler of an earlier camera may have cleared this one's texture
        // since the list was made.
        if (texture) renderCamera(*c, texture.get(), texture->size(), c == main);
    }

    // Looked up a second time, since the handlers run by the texture cameras may have changed the
    // main camera or its target.
    main = scene::Camera::main(engine.scene());
    if (main && !main->targetTexture) {
        renderCamera(*main, nullptr, screenSize, true);
    } else {
        // The main camera draws elsewhere (or there is none): the screen shows the UI on black.
        glBindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
        glViewport(0, 0, screenSize.x, screenSize.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui.render(engine, screenSize);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
}

void CameraFrame::renderCamera(const scene::Camera& camera, scene::RenderTexture* texture, glm::ivec2 size, bool withUi) {
    // A null destination means the screen from here on; a texture without a target is the failure
    // handled next.
    RenderTarget* destination = texture ? targetOf(*texture, &m_scene->device()) : nullptr;
    if (texture && !destination) {
        warnOnce("Renderer: the driver refuses a render texture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                 "; the camera \"" + camera.object().name() + "\" is not drawn into it");
        // Leaving here also skips the UI and the end-of-camera notification for this camera.
        return;
    }
    auto bindDestination = [&] {
        if (destination) {
            destination->bind();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
            glViewport(0, 0, size.x, size.y);
        }
    };
    m_view = cameraView(m_engine->scene(), camera, m_engine->time().now(), size);
    // Reset for each camera: a leftover m_opaquesDrawn would make drawOpaquesAlongside() refuse
    // every request of the next one.
    m_alongside = nullptr;
    m_alongsideAttached = false;
    m_opaquesDrawn = false;
    // Filled before the features run, because they receive this context and may read cameraData()
    // while they enqueue.
    m_data = {&camera, m_view.view, m_view.projection, size, camera.farClip};
    m_queue.clear();
    for (const auto& feature : m_pipeline->features())
        if (feature->isActive) feature->addRenderPasses(m_queue, *this);

    // The order matters: without passes, no program is built and m_colour is not allocated. If
    // either of those fails, the scene is drawn straight to the destination without hooks, and the
    // queued passes do not run.
    if (m_queue.empty() || !ensurePrograms() || !m_colour.ensure(m_scene->device(), size, 24)) {
        bindDestination();
        m_scene->render(*m_engine, size, m_view, nullptr);
    } else {
        // Set before configure(), where a pass may call drawOpaquesAlongside(), which refuses
        // while m_bound is null. m_colour is bound only after all passes are configured, as they
        // may bind other targets.
        m_bound = &m_colour;
        for (RenderPass* pass : m_queue.passes()) pass->configure(*this);
        m_colour.bind();
        m_scene->render(*m_engine, size, m_view, this);
        for (RenderPass* pass : m_queue.passes()) pass->frameCleanup(*this);
        // The names stay but the targets go, so the next camera's passes cannot sample this
        // camera's images.
        for (Global& g : m_globals) g.target = nullptr;
        m_bound = nullptr;
        m_alongside = nullptr;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_colour.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination ? destination->framebuffer() : m_screenFbo);
        // Source and destination rectangles are equal, so nothing is scaled. Only colour is
        // copied; the destination's depth is left as it was.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        bindDestination();
    }
    if (withUi) m_ui->render(*m_engine, size);
    // Sent after the UI, so a handler finds the finished image.
    m_pipeline->notifyEndCameraRendering({camera, texture, destination, size});
}

// The range includes fromEvent and excludes toEvent, so neighbouring hooks never run a pass twice:
// a pass at 250 runs in afterOpaques(), one at 450 in afterTransparents().
void CameraFrame::runPasses(int fromEvent, int toEvent) {
    bool ran = false;
    for (RenderPass* pass : m_queue.passes()) {
        const int event = static_cast<int>(pass->renderPassEvent);
        if (event < fromEvent || event >= toEvent) continue;
        pass->execute(*this);
        ran = true;
    }
    // A pass may leave another target bound; the scene must go on drawing into the camera's image.
    if (ran && m_bound) m_bound->bind();
}

// True is a promise that `target` is filled before the passes from 250 on run. Both arguments are
// kept by address until afterOpaques(), so they must live that long. The sizes must match because
// the two images become outputs of one framebuffer.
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
    // until endDepthNormals().
    glBindFramebuffer(GL_FRAMEBUFFER, m_bound->framebuffer());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, m_alongside->colourTexture(), 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    // Drivers may reject this pair of attachments, so the result decides whether the scene writes
    // both outputs or one.
    m_alongsideAttached = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (m_alongsideAttached) {
        // Cleared here, with the camera's own clear just done, rather than as a frame of its own.
        const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The 1 is the index in `both`, so the camera's colour is not touched.
        glClearBufferfv(GL_COLOR, 1, zero);
    }
    if (!m_alongsideAttached) {
        // Detaches the texture again, or the camera's own drawing would go to an incomplete
        // framebuffer.
        endDepthNormals();
        warnOnce("Renderer: the driver cannot draw the depth-and-normals texture alongside the camera's image; "
                 "the opaque objects are drawn into it a second time");
    }
    return m_alongsideAttached;
}

// Works on the bound framebuffer, which must still be the camera's. Detaching lets later passes
// sample the texture while drawing into the camera's image. m_alongsideAttached stays set, which
// tells afterOpaques() that the texture is filled.
void CameraFrame::endDepthNormals() {
    const GLenum first = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &first);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
}

void CameraFrame::afterOpaques() {
    // Set before the passes run: from now on a request to draw alongside is refused, and the pass
    // has to call drawOpaques() itself.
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

// Tries once and remembers the outcome, so a shader that fails is not compiled again every frame.
bool CameraFrame::ensurePrograms() {
    if (m_programsTried) return m_programsOk;
    m_programsTried = true;
    std::string error;
    // The packing source comes first because the fragment shader calls its packDepthNormal().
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
    // Holds no attributes; core profiles refuse to draw without a vertex array bound.
    glGenVertexArrays(1, &m_emptyVao);
    m_programsOk = true;
    return true;
}

// One target per name, kept between frames and fitted to the request by ensure(). It sits behind a
// unique_ptr, so the returned pointer survives growth of the list. Null means the driver refused,
// and the caller must check.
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
            // The target itself is kept for the next request of that name; only the globals that
            // point to it are cleared.
            t.inUse = false;
            for (Global& g : m_globals)
                if (g.target == t.target.get()) g.target = nullptr;
        }
}

void CameraFrame::setRenderTarget(RenderTarget& target, bool clear, const core::Color& colour) {
    target.bind();
    if (!clear) return;
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClearDepthf(1.0f);
    // glClear obeys the depth write mask, so with writes off the old depth would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CameraFrame::drawOpaques(const core::Material& overrideMaterial) {
    if (overrideMaterial.shader != kDepthNormalsShader) {
        warnOnce("Renderer: \"" + overrideMaterial.shader + "\" cannot override the opaque objects' materials (only \"" +
                 kDepthNormalsShader + "\" can); nothing drawn");
        return;
    }
    Device& device = m_scene->device();
    // Passes and blit() change GL state by direct calls, so the device is invalidated before it
    // sets its own.
    device.invalidate();
    device.useProgram(m_depthNormals);
    device.setUniform(m_uProjection, m_data.projection);
    // Culling is off because the fragment shader turns normals of back faces towards the camera.
    device.setState({DepthTest::Less, true, Blend::Off, Cull::Off, false});
    const glm::mat4 view = m_data.view;
    m_scene->eachOpaque([&](VertexArrayHandle vertexArray, int count, const glm::mat4& model) {
        const glm::mat4 modelView = view * model;
        device.setUniform(m_uModelView, modelView);
        // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled,
        // normal (1,1,0) becomes (0.5,1,0), still at right angles to the stretched surface
        // direction (2,-1,0).
        device.setUniform(m_uNormal, glm::transpose(glm::inverse(glm::mat3(modelView))));
        device.bindVertexArray(vertexArray);
        device.drawIndexed(count);
    });
    device.bindVertexArray({});
}

void CameraFrame::blit(RenderTarget& source, RenderTarget& destination, const core::Material* material, int /*passIndex*/) {
    // Every blit shader has one pass, so any pass index (-1: all) draws it.
    if (!material && source.size() == destination.size()) {
        // Without a material and at equal size, a framebuffer copy does the job and no shader is
        // needed.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer());
        glBlitFramebuffer(0, 0, source.size().x, source.size().y, 0, 0, source.size().x, source.size().y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    BlitProgram* p = blitProgram(material ? std::string_view(material->shader) : std::string_view(kCopyShader));
    // On failure the destination keeps its contents; blitProgram() has already warned.
    if (!p || !p->program) return;
    // A shader that reads its source must not draw into it.
    if (&source == &destination && !p->overlay) return;
    destination.bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (p->overlay) {
        // With source alpha 0.25, white over black gives 0.25, while a destination alpha of 0.8
        // remains 0.8.
        glEnable(GL_BLEND);
        // The image's own alpha stays.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    glUseProgram(m_scene->device().glName(p->program));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.colourTexture());
    glUniform1i(p->mainTex, 0);
    if (material) glUniform4f(p->baseColor, material->baseColor.r, material->baseColor.g, material->baseColor.b, material->baseColor.a);
    // The size of one source texel in texture coordinates: a source 200 wide gives 0.005.
    glUniform2f(p->texelSize, 1.0f / float(source.size().x), 1.0f / float(source.size().y));
    // Unit 0 holds _MainTex, so the global textures take units 1, 2 and so on.
    int unit = 1;
    for (const auto& [name, location] : p->samplers) {
        const RenderTarget* global = globalTexture(name);
        glActiveTexture(GL_TEXTURE0 + unit);
        // A missing global binds texture 0, so the shader does not read whatever that unit held
        // before.
        glBindTexture(GL_TEXTURE_2D, global ? global->colourTexture() : 0);
        glUniform1i(location, unit);
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// False until the first render() has supplied a pipeline.
bool CameraFrame::isOverlay(const core::Material& material) const {
    return m_pipeline && m_pipeline->isOverlayShader(material.shader);
}

CameraFrame::BlitProgram* CameraFrame::blitProgram(std::string_view shader) {
    for (BlitProgram& p : m_blits)
        if (p.shader == shader) return &p;
    // The entry is stored before anything is built, so a missing or broken shader is not tried
    // again: its program stays empty and blit() skips it.
    BlitProgram& p = m_blits.emplace_back();
    p.shader = std::string(shader);
    const std::string* source = m_pipeline->blitShader(shader);
    if (!source && shader != kCopyShader) {
        warnOnce("Renderer: no blit shader \"" + p.shader + "\" is registered; the pass draws nothing");
        return &p;
    }
    Device& device = m_scene->device();
    std::string error;
    const ProgramHandle program = device.createProgram(kFullScreenVertex, source ? *source : std::string(kCopyFragment), error);
    if (!program) {
        warnOnce("Renderer: the blit shader \"" + p.shader + "\" does not build: " + error);
        return &p;
    }
    p.overlay = m_pipeline->isOverlayShader(shader);
    p.mainTex = device.uniformLocation(program, "_MainTex");
    p.baseColor = device.uniformLocation(program, "_BaseColor");
    p.texelSize = device.uniformLocation(program, "_TexelSize");
    const GLuint id = device.glName(program);
    // Every other sampler reads the global texture of its name.
    GLint count = 0;
    // Lists only the uniforms the linked program really uses, so a sampler that is declared but
    // never read takes no unit.
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (type == GL_SAMPLER_2D && std::string_view(name) != "_MainTex")
            p.samplers.emplace_back(name, device.uniformLocation(program, name));
    }
    // Set last, so a program that is present has all its locations filled in.
    p.program = program;
    return &p;
}

// The target is not owned, and null is a valid value that clears the name. It holds until it is
// replaced, its temporary is released or the camera's passes are cleaned up.
void CameraFrame::setGlobalTexture(std::string_view name, RenderTarget* target) {
    for (Global& g : m_globals)
        if (g.name == name) {
            g.target = target;
            return;
        }
    m_globals.push_back({std::string(name), target});
}

// Null for an unknown name as well as for one that was cleared.
RenderTarget* CameraFrame::globalTexture(std::string_view name) const {
    for (const Global& g : m_globals)
        if (g.name == name) return g.target;
    return nullptr;
}

// Compares the whole text, so a message with another size or name in it is logged again.
void CameraFrame::warnOnce(const std::string& message) {
    for (const std::string& w : m_warned)
        if (w == message) return;
    m_warned.push_back(message);
    if (m_engine) m_engine->log().warning(message);
}

} // namespace platform::gfx
