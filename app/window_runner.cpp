#include "app/window_runner.h"

#include <cstdio>

#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/renderer.h"
#include "platform/services/display_options.h"
#include "platform/services/haptics_service.h"
#include "platform/services/rumble_haptic_backend.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/sdl_rumble_device.h"
#include "render/pipeline_setup.h"

namespace app {

namespace {

// The render phase of the frame: draws the scene and the UI into the window's back buffer, on
// the frames the runner wants drawn.
class RenderStage : public platform::core::StageRunner {
public:
    RenderStage(platform::core::Engine& engine, platform::gfx::Renderer& renderer, platform::window::Window& window,
                WindowOverlay* overlay)
        : m_renderer(renderer), m_window(window), m_overlay(overlay),
          m_pipeline(engine.findService<platform::gfx::RenderPipeline>()) {
        // Tools that render on request (screenshots) learn that frames are drawn.
        if (m_pipeline) m_pipeline->attachRenderer();
    }
    ~RenderStage() override {
        if (m_pipeline) m_pipeline->detachRenderer();
    }
    void setDrawing(bool on) { m_drawing = on; }
    void runStage(platform::core::Engine& engine) override {
        if (!m_drawing) return;
        // The outline follows the player's setting from one frame to the next.
        auto* options = engine.findService<platform::services::DisplayOptions>();
        auto* pipeline = engine.findService<platform::gfx::RenderPipeline>();
        if (options && pipeline) render::setExtrasActive(*pipeline, options->outline());
        m_renderer.render(engine, m_window.drawableSize());
        if (m_overlay) m_overlay->draw(engine, m_window.drawableSize());
    }

private:
    platform::gfx::Renderer& m_renderer;
    platform::window::Window& m_window;
    WindowOverlay* m_overlay;
    platform::gfx::RenderPipeline* m_pipeline;
    bool m_drawing = true;
};

} // namespace

void WindowWatch::runStage(platform::core::Engine&) {
    m_ignored.beginFrame();
    m_window.pollEvents(m_ignored);
    m_state.setScreenSize(m_ignored.screenSize().x, m_ignored.screenSize().y);
}

long runWindowed(platform::core::Engine& engine, platform::window::Window& window, const Options& o, LevelRun* levels,
                 WindowOverlay* overlay) {
    std::string error, warning;
    auto renderer = platform::gfx::Renderer::create(error, warning);
    if (!renderer) {
        std::fprintf(stderr, "scentstack: the renderer cannot start: %s\n", error.c_str());
        return -1;
    }
    if (!warning.empty()) engine.log().warning(warning);
    RenderStage render(engine, *renderer, window, overlay);
    engine.addStageRunner(platform::core::FrameStage::Render, render);
    // In the window the haptics also play on a game controller's rumble, when one is connected.
    platform::services::RumbleHapticBackend* rumble = nullptr;
    if (auto* haptics = engine.findService<platform::services::HapticsService>()) {
        auto backend = std::make_unique<platform::services::RumbleHapticBackend>(std::make_unique<platform::window::SdlRumbleDevice>());
        rumble = backend.get();
        haptics->setBackend(std::move(backend));
        engine.addStageRunner(platform::core::FrameStage::Input, *rumble);
    }
    auto stopStages = [&] {
        engine.removeStageRunner(platform::core::FrameStage::Render, render);
        if (rumble) engine.removeStageRunner(platform::core::FrameStage::Input, *rumble);
    };

    const bool shot = !o.screenshot.empty();
    // A shot, a replay or the driver's play is the same on any machine.
    const bool fixedStep = shot || !o.inputScript.empty() || o.autoplay || o.fixedStep;
    const long shotFrame = o.frames.value_or(60);
    const double rate = static_cast<double>(o.fps);
    platform::window::FramePacer pacer(fixedStep ? o.fps : engine.project().targetFrameRate);
    long frames = 0;
    while (!engine.quitRequested() && !window.closeRequested()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && engine.time().reached(*o.seconds)) break;
        const bool last = shot && frames + 1 >= shotFrame;
        // Frames before the shot are stepped without drawing.
        render.setDrawing(!shot || last);
        if (fixedStep) {
            if (!shot) pacer.waitForNextFrame();
            engine.runFixedFrame(rate);
        } else {
            // The scene may change the target rate (its settings manager does on creation).
            pacer.setRate(engine.project().targetFrameRate);
            engine.runFrame(static_cast<float>(pacer.waitForNextFrame()));
        }
        ++frames;
        const bool levelsOver = levels && !levels->afterFrame(engine);
        if (levelsOver && !last) break;
        if (last) {
            const auto image = platform::gfx::Renderer::readPixels(window.drawableSize());
            if (!platform::gfx::writePng(o.screenshot, image, error)) {
                std::fprintf(stderr, "scentstack: %s\n", error.c_str());
                stopStages();
                return -1;
            }
            break;
        }
        window.present();
    }
    stopStages();
    return frames;
}

} // namespace app
