#include "app/window_runner.h"

#include <cstdio>

#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/renderer.h"
#include "platform/services/display_options.h"
#include "platform/services/haptics_service.h"
#include "platform/services/rumble_haptic_backend.h"
#include "platform/window/sdl_rumble_device.h"
#include "platform/window/web_vibration_device.h"
#include "render/pipeline_setup.h"

namespace app {

// The render phase of the frame: draws the scene and the UI into the window's back buffer, on
// the frames the runner wants drawn.
class WindowRun::RenderStage : public platform::core::StageRunner {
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

void WindowWatch::runStage(platform::core::Engine&) {
    m_ignored.beginFrame();
    m_window.pollEvents(m_ignored);
    m_state.setScreenSize(m_ignored.screenSize().x, m_ignored.screenSize().y);
}

WindowRun::WindowRun(platform::core::Engine& engine, platform::window::Window& window, const Options& o)
    : m_engine(engine), m_window(window), m_options(o), m_shot(!o.screenshot.empty()),
      // A shot, a replay or the driver's play is the same on any machine.
      m_fixedStep(m_shot || !o.inputScript.empty() || o.autoplay || o.fixedStep) {}

std::unique_ptr<WindowRun> WindowRun::start(platform::core::Engine& engine, platform::window::Window& window,
                                            const Options& o, WindowOverlay* overlay) {
    std::string error, warning;
    auto renderer = platform::gfx::Renderer::create(error, warning);
    if (!renderer) {
        std::fprintf(stderr, "scentstack: the renderer cannot start: %s\n", error.c_str());
        return nullptr;
    }
    if (!warning.empty()) engine.log().warning(warning);
    std::unique_ptr<WindowRun> run(new WindowRun(engine, window, o));
    run->m_renderer = std::move(renderer);
    run->m_render = std::make_unique<RenderStage>(engine, *run->m_renderer, window, overlay);
    engine.addStageRunner(platform::core::FrameStage::Render, *run->m_render);
    // In the window the haptics also play on a game controller's rumble, when one is connected;
    // in a phone's browser on the phone's vibration.
    if (auto* haptics = engine.findService<platform::services::HapticsService>()) {
#ifdef __EMSCRIPTEN__
        auto device = std::make_unique<platform::window::WebVibrationDevice>();
#else
        auto device = std::make_unique<platform::window::SdlRumbleDevice>();
#endif
        auto backend = std::make_unique<platform::services::RumbleHapticBackend>(std::move(device));
        run->m_rumble = backend.get();
        haptics->setBackend(std::move(backend));
        engine.addStageRunner(platform::core::FrameStage::Input, *run->m_rumble);
    }
    return run;
}

WindowRun::~WindowRun() {
    m_engine.removeStageRunner(platform::core::FrameStage::Render, *m_render);
    if (m_rumble) m_engine.removeStageRunner(platform::core::FrameStage::Input, *m_rumble);
}

int WindowRun::frameRate() const { return m_fixedStep ? m_options.fps : m_engine.project().targetFrameRate; }

WindowFrame WindowRun::runFrame(long frame, double realSeconds, LevelRun* levels) {
    const bool last = m_shot && frame + 1 >= m_options.frames.value_or(60);
    // Frames before the shot are stepped without drawing.
    m_render->setDrawing(!m_shot || last);
    if (m_fixedStep) m_engine.runFixedFrame(static_cast<double>(m_options.fps));
    else m_engine.runFrame(static_cast<float>(realSeconds));
    const bool levelsOver = levels && !levels->afterFrame(m_engine);
    if (levelsOver && !last) return WindowFrame::Over;
    if (last) {
        std::string error;
        const auto image = platform::gfx::Renderer::readPixels(m_window.drawableSize());
        if (!platform::gfx::writePng(m_options.screenshot, image, error)) {
            std::fprintf(stderr, "scentstack: %s\n", error.c_str());
            return WindowFrame::Failed;
        }
        return WindowFrame::Over;
    }
    m_window.present();
    return WindowFrame::Continue;
}

} // namespace app
