/*
 * Plays the game in a page one frame per call, keeping in a WebRun what has to last between calls.
 * startRun builds the parts in order (options, window, engine, input runners, scene, renderer),
 * and any failure returns null and tears down what was already built. stepRun first tests whether
 * the run should end, then advances the engine, counts the frame and presents it. The input and
 * render work happens inside the engine's frame, through the stage runners registered at the
 * start. An ending goes through finish, which sets `over` so that later steps do nothing.
 */
#include "app/web/web_run.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include "app/audio_setup.h"
#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/level_run.h"
#include "app/options.h"
#include "app/scripted_input.h"
#include "app/state_dump.h"
#include "app/web/web_storage.h"
#include "app/window_runner.h"
#include "kit/constants/player_pref_constants.h"
#include "platform/audio/audio_service.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/renderer.h"
#include "platform/window/window.h"
#include "platform/services/display_options.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_service.h"
#include "render/pipeline_setup.h"

namespace app::web {

namespace {

// A frame after the tab was away, or a stall, counts as at most this long.
constexpr double kLongestFrameSeconds = 0.1;

// The render phase: the scene and the UI into the canvas.
class CanvasStage : public platform::core::StageRunner {
public:
    CanvasStage(platform::gfx::Renderer& renderer, platform::window::Window& window) : m_renderer(renderer), m_window(window) {}
    void runStage(platform::core::Engine& engine) override {
        auto* options = engine.findService<platform::services::DisplayOptions>();
        auto* pipeline = engine.findService<platform::gfx::RenderPipeline>();
        // Applied before every draw, so a changed outline setting shows in the next frame; without
        // either service the extras stay as they are.
        if (options && pipeline) render::setExtrasActive(*pipeline, options->outline());
        m_renderer.render(engine, m_window.drawableSize());
    }

private:
    platform::gfx::Renderer& m_renderer;
    platform::window::Window& m_window;
};

} // namespace

// Must stay at one address: the engine is given references to the runners stored in here, so the
// run is made on the heap and handed around by pointer.
class WebRun {
public:
    // Members are destroyed in reverse order of declaration: the runners go first, then the
    // renderer, then the engine, and the window last. Keep that order when adding one.
    Options o;
    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<platform::core::Engine> engine;
    std::unique_ptr<platform::gfx::Renderer> renderer;
    std::optional<ScriptedInput> scripted;
    std::optional<AutoplayDriver> autoplay;
    std::optional<WindowWatch> watch;
    std::optional<CanvasStage> canvas;
    std::optional<LevelRun> levels;
    platform::gfx::RenderPipeline* pipeline = nullptr;
    long frames = 0;
    double lastTime = 0.0;
    bool hidden = false;
    bool over = false;

    // Runs before any member is destroyed, while the engine and the pipeline it owns still exist.
    // A run that failed early has a null engine, or no canvas and pipeline yet, hence the checks.
    ~WebRun() {
        if (!engine) return;
        if (canvas) engine->removeStageRunner(platform::core::FrameStage::Render, *canvas);
        if (pipeline) pipeline->detachRenderer();
    }

    // The dump and the scene's name are taken before quit(), while the scene is still as the last
    // frame left it; the saved level is read after it, so the summary reports what the settings
    // hold once the engine has quit.
    void finish() {
        over = true;
        if (!o.dumpState.empty()) {
            std::ofstream out(o.dumpState);
            out << dumpState(*engine).dump(2) << "\n";
        }
        const std::string sceneName = engine->scene().name();
        engine->quit();
        auto& settings = engine->service<platform::storage::SettingsService>().settings();
        nlohmann::json summary = levels ? levels->summary() : nlohmann::json::object();
        summary["frames"] = frames;
        summary["scene"] = sceneName;
        summary["seed"] = o.seed;
        summary["savedLevel"] = Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.read(settings);
        std::printf("%s\n", summary.dump().c_str());
        std::fflush(stdout);
    }
};

// Defined here because the header only declares WebRun, and delete needs the complete type to run
// its destructor.
void destroyRun(WebRun* run) { delete run; }

WebRunPtr startRun(const std::vector<std::string>& args) {
    std::vector<std::string> words{"scentstack"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which must not change while argv is in use.
    // Two arguments give a count of 3 and four pointers, the last one null.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ParseResult parsed = parseOptions(static_cast<int>(words.size()), argv.data());
    // A negative exit code means the run goes on; zero or more means parsing has already settled
    // the outcome.
    if (parsed.exitCode >= 0) return nullptr;

    WebRunPtr run(new WebRun);
    run->o = parsed.options;
    Options& o = run->o;
    auto fail = [](const std::string& message) {
        std::fprintf(stderr, "scentstack: %s\n", message.c_str());
        return nullptr;
    };
    if (o.autoplay && !o.inputScript.empty()) return fail("--autoplay and --input both drive the pointer; give one of them");
    std::optional<platform::input::InputScript> script;
    // Loaded before the window opens, so an unreadable script ends the start early.
    if (!o.inputScript.empty()) {
        try {
            script = platform::input::InputScript::load(o.inputScript);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }
    std::string why;
    run->window = platform::window::Window::open({o.size, "Scent Stack", true, false}, why);
    if (!run->window) return fail("the game cannot draw here: " + why);

    const auto dataDir = platform::storage::resolveDataFolder(
        o.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.dataDir));
    try {
        run->engine = makeEngine({o.assetsDir, dataDir, o.seed});
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    auto& engine = *run->engine;
    engine.service<platform::storage::SettingsService>().settings().setAfterSave(&syncStorage);
    auto& input = engine.service<platform::input::InputService>();
    auto* ui = engine.findService<platform::ui::UiSystem>();
    input.state().setTouchDrivesPointer(true);
    input.state().setScreenSize(run->window->drawableSize().x, run->window->drawableSize().y);
    installAudioDevice(engine.service<platform::audio::AudioService>());
    if (o.autoplay) {
        run->autoplay.emplace(input, ui, o.seed);
        // The watch is registered ahead of the driver and keeps the screen size current, since no
        // ScriptedInput takes the window's events in this branch.
        engine.addStageRunner(platform::core::FrameStage::Input, run->watch.emplace(*run->window, input.state()));
        engine.addStageRunner(platform::core::FrameStage::Input, *run->autoplay);
    } else {
        run->scripted.emplace(input, ui, std::move(script));
        run->scripted->setWindow(run->window.get());
        engine.addStageRunner(platform::core::FrameStage::Input, *run->scripted);
    }
    try {
        if (o.scene.empty()) engine.loadScene(0);
        else engine.loadScene(o.scene);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    std::string error, warning;
    run->renderer = platform::gfx::Renderer::create(error, warning);
    if (!run->renderer) return fail("the renderer cannot start: " + error);
    if (!warning.empty()) engine.log().warning(warning);
    run->pipeline = engine.findService<platform::gfx::RenderPipeline>();
    if (run->pipeline) run->pipeline->attachRenderer();
    engine.addStageRunner(platform::core::FrameStage::Render, run->canvas.emplace(*run->renderer, *run->window));
    if (o.levels) run->levels.emplace(*o.levels);
    // Taken last, so the time spent loading is not counted into the first frame.
    run->lastTime = emscripten_get_now() / 1000.0;
    return run;
}

bool stepRun(WebRun& run) {
    if (run.over) return false;
    auto& engine = *run.engine;
    const Options& o = run.o;
    // Tested before the frame is played: with a limit of 3, the calls that find 0, 1 and 2 frames
    // play, and the fourth finishes the run. A limit of 0 plays none.
    if (engine.quitRequested() || run.window->closeRequested() || (o.frames && run.frames >= *o.frames) ||
        (o.seconds && engine.time().reached(*o.seconds))) {
        run.finish();
        return false;
    }
    const double now = emscripten_get_now() / 1000.0;
    // A gap of 2.5 s becomes 0.1 s, an ordinary 0.016 s passes unchanged, and a clock that steps
    // back gives 0 rather than a negative time.
    const double elapsed = std::clamp(now - run.lastTime, 0.0, kLongestFrameSeconds);
    run.lastTime = now;
    // A replay, the driver's play or a fixed step plays the same on any machine and at any pace.
    if (o.autoplay || o.fixedStep || !o.inputScript.empty()) engine.runFixedFrame(static_cast<double>(o.fps));
    else engine.runFrame(static_cast<float>(elapsed));
    ++run.frames;
    // The frame that ends the levels is already counted, but it is not presented.
    if (run.levels && !run.levels->afterFrame(engine)) {
        run.finish();
        return false;
    }
    run.window->present();
    return true;
}

void setRunHidden(WebRun& run, bool hidden) {
    if (run.hidden == hidden || run.over) return;
    run.hidden = hidden;
    auto& audio = run.engine->service<platform::audio::AudioService>();
    // On return the sound stays paused if the game itself is paused.
    audio.setPaused(hidden || run.engine->paused());
    // stepRun does not look at `hidden`; restarting the clock here is what keeps the time away out
    // of the next frame.
    run.lastTime = emscripten_get_now() / 1000.0;
}

long runFrames(const WebRun& run) { return run.frames; }

std::string runStateDump(const WebRun& run) { return dumpState(*run.engine).dump(); }

} // namespace app::web
