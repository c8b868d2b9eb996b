// Draws a frame through the render pipeline: first every camera that draws into a texture, then
// the main camera onto the screen, each with the passes its renderer features enqueue, the UI
// over the main camera's image, and the end-of-camera notification after each camera.
#pragma once

#include <climits>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/scene_renderer.h"

namespace platform::core {
class Engine;
}

namespace platform::gfx {

class UiRenderer;

class CameraFrame : public CameraRenderContext, private SceneHooks {
public:
    // The shader name of the built-in override material that writes view-space normals and depth.
    static constexpr const char* kDepthNormalsShader = "Hidden/Internal-DepthNormalsTexture";

    CameraFrame() = default;
    ~CameraFrame() override;

    // Draws `engine`'s frame at `screenSize` into the bound default framebuffer.
    void render(core::Engine& engine, RenderPipeline& pipeline, SceneRenderer& scene, UiRenderer& ui, glm::ivec2 screenSize);

    const CameraData& cameraData() const override { return m_data; }
    RenderTarget& cameraColorTarget() override { return m_colour; }
    RenderTarget* getTemporary(std::string_view name, glm::ivec2 size, int depthBits, TargetFormat format,
                               bool linearFilter) override;
    void releaseTemporary(std::string_view name) override;
    void setRenderTarget(RenderTarget& target, bool clear, const core::Color& colour) override;
    void drawOpaques(const core::Material& overrideMaterial) override;
    bool drawOpaquesAlongside(RenderTarget& target, const core::Material& overrideMaterial) override;
    void blit(RenderTarget& source, RenderTarget& destination, const core::Material* material, int passIndex) override;
    bool isOverlay(const core::Material& material) const override;
    void setGlobalTexture(std::string_view name, RenderTarget* target) override;
    RenderTarget* globalTexture(std::string_view name) const override;

private:
    struct Temporary {
        std::string name;
        std::unique_ptr<RenderTarget> target;
        bool inUse = false;
    };
    struct Global {
        std::string name;
        RenderTarget* target;
    };
    // A linked program of a blit shader and where its inputs go.
    struct ShaderBinding {
        ProgramHandle program; // empty when it did not build
        int mainTex = -1, baseColor = -1, texelSize = -1;
        std::vector<std::pair<std::string, int>> samplers; // global textures it reads
    };
    struct BlitProgram {
        std::string shader;
        ShaderBinding full; // over the whole target
        bool overlay = false; // blended over the destination
        // An overlay drawn as the camera's image is copied to its destination; made on first use.
        ShaderBinding duringCopy;
        bool duringCopyTried = false;
        // An overlay with a tile test: the test into the tile texture, then the overlay drawn
        // only on the tiles it passed, one point sprite a tile.
        ShaderBinding tileTest, tileDraw;
        int tiles = -1; // tileDraw's sampler of the tile texture
        int tileDrawGrid = -1, tileDrawStrip = -1, tileSize = -1, tileTestGrid = -1, tileTestStrip = -1;
    };

    void renderCamera(const scene::Camera& camera, scene::RenderTexture* texture, glm::ivec2 size, bool withUi);
    void runPasses(int fromEvent, int toEvent);
    bool ensurePrograms();
    BlitProgram* blitProgram(std::string_view shader);
    bool link(ShaderBinding& binding, const char* vertex, const std::string& fragment, const std::string& shader);
    // Uses `binding`'s program with its inputs set; returns the first texture unit left free.
    int bindInputs(const ShaderBinding& binding, const RenderTarget& source, const core::Material* material);
    void drawBlit(BlitProgram& p, RenderTarget& source, RenderTarget& destination, const core::Material* material);
    // Draws overlay `p` over `target` on the tiles its test passes; false if it cannot.
    bool drawOverlayTiles(BlitProgram& p, RenderTarget& source, RenderTarget& target, const core::Material* material);
    // Copies the camera's image to its destination (null: the screen), with the overlay kept for
    // the copy when there is one.
    void copyToDestination(RenderTarget* destination, glm::ivec2 size);
    void warnOnce(const std::string& message);

    void beforeOpaques() override { runPasses(INT_MIN, 250); }
    bool beginDepthNormals() override;
    void endDepthNormals() override;
    void afterOpaques() override;
    void afterTransparents() override { runPasses(450, INT_MAX); }

    core::Engine* m_engine = nullptr;
    RenderPipeline* m_pipeline = nullptr;
    SceneRenderer* m_scene = nullptr;
    UiRenderer* m_ui = nullptr;
    CameraData m_data;
    ViewSetup m_view;
    PassQueue m_queue;
    RenderTarget m_colour;
    RenderTarget* m_bound = nullptr; // the camera's own target while its frame is drawn
    RenderTarget* m_alongside = nullptr; // takes the opaque objects' normals and depth as a second output
    const core::Material* m_alongsideMaterial = nullptr;
    bool m_alongsideAttached = false;
    bool m_opaquesDrawn = false;
    bool m_lastPassRunning = false; // the queue's last pass runs, after the transparent objects
    BlitProgram* m_copyOverlay = nullptr; // an overlay to draw during the copy to the destination
    const core::Material* m_copyOverlayMaterial = nullptr;
    std::vector<Temporary> m_temporaries;
    std::vector<Global> m_globals;
    std::deque<BlitProgram> m_blits; // a deque: m_copyOverlay points into it as it grows
    std::vector<const scene::Camera*> m_textureCameras;
    std::vector<std::string> m_warned;
    ProgramHandle m_depthNormals;
    int m_uModelView = -1, m_uProjection = -1, m_uNormal = -1;
    RenderTarget m_tiles; // the overlay tile test's answers, a texel a tile
    bool m_tilePoints = false; // point sprites as large as a tile are drawn
    uint32_t m_screenFbo = 0; // the framebuffer bound when the frame began (the window's)
    bool m_programsTried = false, m_programsOk = false;
};

} // namespace platform::gfx
