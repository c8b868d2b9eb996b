// The render pipeline's seam: renderer features that add passes for each camera, passes that run
// at fixed points of a camera's frame (configure, execute, clean-up), the context they draw with,
// and the end-of-camera-rendering notification. An engine service, so that behaviours and the
// renderer meet through it; the renderer that draws the frame is in camera_frame.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/engine_service.h"
#include "platform/core/liveness.h"
#include "platform/gfx/render_target.h"

namespace platform::core {
class Component;
struct Material;
} // namespace platform::core

namespace platform::scene {
class Camera;
class RenderTexture;
} // namespace platform::scene

namespace platform::gfx {

// Where in a camera's frame a pass runs; passes run in increasing order, equal ones as enqueued.
// Before 250 they run before the opaque objects are drawn, from 250 to 449 after them, from 450
// after the transparent ones.
enum class RenderPassEvent : int {
    BeforeRendering = 0,
    BeforeRenderingPrePasses = 150,
    AfterRenderingPrePasses = 200,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

// The camera a frame is drawn for, as the passes see it.
struct CameraData {
    const scene::Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::ivec2 size{1};
    float farClip = 1000.0f;
};

// What passes draw with while a camera renders. Targets handed out live until the camera's
// frame ends or they are released; none of these allocates once the first frame has run.
class CameraRenderContext {
public:
    virtual ~CameraRenderContext() = default;
    virtual const CameraData& cameraData() const = 0;
    // The camera's colour image (with its depth buffer) that the scene is drawn into.
    virtual RenderTarget& cameraColorTarget() = 0;
    // A temporary target under `name`, kept for reuse between frames; null if the driver refuses it.
    virtual RenderTarget* getTemporary(std::string_view name, glm::ivec2 size, int depthBits, TargetFormat format,
                                       bool linearFilter) = 0;
    // Gives the temporary target `name` back (a global texture of that name goes too).
    virtual void releaseTemporary(std::string_view name) = 0;
    // Binds `target` for drawing (its whole area) and, with `clear`, clears colour and depth to `colour`.
    virtual void setRenderTarget(RenderTarget& target, bool clear, const core::Color& colour) = 0;
    // Draws the camera's visible opaque objects through `overrideMaterial`'s shader into the bound target.
    virtual void drawOpaques(const core::Material& overrideMaterial) = 0;
    // Has the camera clear `target` to zero and write what `overrideMaterial` would draw of its
    // opaque objects into it as a second output of its own drawing of them, sparing a second
    // drawing. False when it cannot (the opaque objects are drawn already, `target` is not the
    // camera's size, or the shader has no such output): then clear it and use drawOpaques().
    virtual bool drawOpaquesAlongside(RenderTarget& /*target*/, const core::Material& /*overrideMaterial*/) { return false; }
    // Draws `source` over all of `destination` through `material` (null: a plain copy). With an
    // overlay material (RenderPipeline::registerBlitShader) `destination` may be `source`: the
    // material is then blended over the image in place; over the camera's image, by the camera's
    // last pass after the transparent objects, it may instead be drawn as the image is copied to
    // the camera's destination (the same picture arrives there).
    virtual void blit(RenderTarget& source, RenderTarget& destination, const core::Material* material, int passIndex) = 0;
    // Whether `material`'s shader is an overlay, drawn over the image in place.
    virtual bool isOverlay(const core::Material& /*material*/) const { return false; }
    // Makes `target` the texture that shaders read under `name` for the rest of the camera's frame.
    virtual void setGlobalTexture(std::string_view name, RenderTarget* target) = 0;
    virtual RenderTarget* globalTexture(std::string_view name) const = 0;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    // Before the camera draws anything: allocate and clear targets.
    virtual void configure(CameraRenderContext& /*context*/) {}
    virtual void execute(CameraRenderContext& context) = 0;
    // After the camera's frame: release what configure or execute allocated.
    virtual void frameCleanup(CameraRenderContext& /*context*/) {}
};

// The passes enqueued for one camera's frame, in the order they run.
class PassQueue {
public:
    // Adds `pass` for this camera's frame, after every queued pass of an equal or earlier event.
    void enqueuePass(RenderPass& pass);
    void clear() { m_passes.clear(); }
    bool empty() const { return m_passes.empty(); }
    const std::vector<RenderPass*>& passes() const { return m_passes; }

private:
    std::vector<RenderPass*> m_passes;
};

class RendererFeature {
public:
    virtual ~RendererFeature() = default;
    std::string name;
    bool isActive = true;
    // Builds the feature's passes; the pipeline calls it when the feature is added.
    virtual void create() = 0;
    // For each camera, each frame: enqueue the passes this camera needs.
    virtual void addRenderPasses(PassQueue& renderer, CameraRenderContext& context) = 0;
};

// The end of one camera's frame: the camera and what it drew into (null: the screen).
struct CameraRendered {
    const scene::Camera& camera;
    scene::RenderTexture* target;
    RenderTarget* image; // the drawn image when it was a texture, else null (the bound screen)
    glm::ivec2 size;
};

class RenderPipeline : public core::EngineService {
public:
    using EndCameraHandler = std::function<void(const CameraRendered&)>;

    // Adds `feature` after the others and runs its creation step.
    RendererFeature& addFeature(std::unique_ptr<RendererFeature> feature);
    void clearFeatures() { m_features.clear(); }
    const std::vector<std::unique_ptr<RendererFeature>>& features() const { return m_features; }
    template <class T>
    T* feature() const {
        for (const auto& f : m_features)
            if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }

    // `handler` runs after each camera's frame until `owner` unsubscribes or is destroyed.
    void subscribeEndCameraRendering(const core::Component& owner, EndCameraHandler handler);
    // Drops `owner`'s handlers; safe from within a handler.
    void unsubscribeEndCameraRendering(const core::Component& owner);
    // Calls every live handler in the order subscribed.
    void notifyEndCameraRendering(const CameraRendered& rendered);

    // Full-screen shaders that blit materials name: fragment source with no #version line (the
    // program adds the dialect's, see shaderSource). A Replace shader reads `vUv` and `_MainTex`
    // and writes `fragColor`; other samplers are global textures by name. An Overlay shader reads
    // no `_MainTex` and has no main(): it defines `vec4 overlay()`, the colour it puts over the
    // image at gl_FragCoord and how much of it (alpha), and may leave with `OVERLAY_KEEP;` where
    // the pixel stays as it is (alpha 0 does the same; in place it is a discard, so that such
    // pixels end early). It is drawn over the image in place, so
    // that a pass that changes few pixels neither copies nor rewrites the others, or, when it is
    // a camera's last pass and after the transparent objects, while the image is copied to the
    // camera's destination, saving a drawing of the whole target.
    //
    // An overlay may come with a tile test, so that it is drawn in place only where it can change
    // the image: a fragment shader (same dialect and globals, no `_MainTex`) run once per
    // kOverlayTile x kOverlayTile pixels, which finds its tile (in tiles from the bottom left)
    // with the function `ivec2 overlayTile()` put before it, and writes a red above zero for a
    // tile where some pixel may be drawn. It must err only towards drawing: a tile it passes over
    // keeps the image as it is. Drawn on tiles the overlay has no `vUv` (it reads gl_FragCoord);
    // one that reads it does not build that way and is drawn over the whole image instead.
    enum class BlitKind { Replace, Overlay };
    static constexpr int kOverlayTile = 8;
    void registerBlitShader(std::string shaderName, std::string fragmentSource, BlitKind kind = BlitKind::Replace,
                            std::string tileTest = {});
    const std::string* blitShader(std::string_view shaderName) const;
    // The overlay's tile test; null when it has none.
    const std::string* blitTileTest(std::string_view shaderName) const;
    bool isOverlayShader(std::string_view shaderName) const;

    // Whether a renderer draws this engine's frames (nothing does in a headless run).
    void attachRenderer() { ++m_renderers; }
    void detachRenderer() { m_renderers = m_renderers > 0 ? m_renderers - 1 : 0; }
    bool hasRenderer() const { return m_renderers > 0; }

private:
    struct Subscriber {
        const void* owner;
        std::shared_ptr<core::Liveness> liveness;
        EndCameraHandler handler;
    };
    std::vector<std::unique_ptr<RendererFeature>> m_features;
    std::vector<Subscriber> m_subscribers;
    std::vector<Subscriber> m_joining; // subscribed during a notification
    struct BlitShader {
        std::string name, source, tileTest;
        BlitKind kind;
    };
    std::vector<BlitShader> m_blitShaders;
    int m_notifying = 0;
    bool m_dropped = false;
    int m_renderers = 0;
};

} // namespace platform::gfx
