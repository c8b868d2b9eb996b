#include "app/game_run.h"

#include <cstdio>
#include <fstream>

#include "app/audio_setup.h"
#include "app/engine_setup.h"
#include "app/level_check.h"
#include "app/state_dump.h"
#include "kit/constants/player_pref_constants.h"
#include "platform/audio/audio_service.h"
#include "platform/core/object_desc.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_service.h"

namespace app {

namespace {

// How long a run with no stop condition plays before it ends by itself.
constexpr double kDefaultHeadlessSeconds = 10.0;

// What a plain start plays when there is no window: three levels from the start-up scene,
// self-driven through the game's own screens.
constexpr int kDefaultAutoplayLevels = 3;

int fail(const std::string& message) {
    std::fprintf(stderr, "scentstack: %s\n", message.c_str());
    return 2;
}

} // namespace

std::unique_ptr<GameRun> GameRun::start(int argc, char** argv, const OverlayFactory& makeOverlay, int& exitCode) {
    ParseResult parsed = parseOptions(argc, argv);
    if (parsed.exitCode >= 0) {
        exitCode = parsed.exitCode;
        return nullptr;
    }
    const Options& parsedOptions = parsed.options;
    if (!parsedOptions.checkLevels.empty() || parsedOptions.checkAllLevels) {
        exitCode = runLevelCheck({parsedOptions.checkLevels, parsedOptions.checkAllLevels, parsedOptions.assetsDir,
                                  parsedOptions.jobs, parsedOptions.checkDetail});
        return nullptr;
    }
    std::unique_ptr<GameRun> run(new GameRun());
    Options& o = run->m_options;
    o = std::move(parsed.options);
    exitCode = 2;
    if (!o.headless) {
        std::string why;
        // A screenshot needs no screen: SDL's off-screen driver draws it just as well.
        run->m_window = platform::window::Window::open({o.size, "Scent Stack", true, !o.screenshot.empty()}, why);
        if (!run->m_window) {
            if (!o.screenshot.empty()) {
                fail("--screenshot: " + why);
                return nullptr;
            }
            // With nothing to watch, a run that is only started shows the game playing itself.
            const bool unbounded = !o.frames && !o.seconds && !o.levels && o.inputScript.empty();
            if (unbounded) {
                o.autoplay = true;
                o.levels = kDefaultAutoplayLevels;
            }
            std::printf("scentstack: %s; playing headless%s\n", why.c_str(),
                        unbounded ? " under autoplay, three levels" : "");
            std::fflush(stdout); // before the log lines on standard error
            o.headless = true;
        }
    }
    platform::window::Window* window = run->m_window.get();

    if (o.autoplay && !o.inputScript.empty()) {
        fail("--autoplay and --input both drive the pointer; give one of them");
        return nullptr;
    }
    std::optional<platform::input::InputScript> script;
    if (!o.inputScript.empty()) {
        try {
            script = platform::input::InputScript::load(o.inputScript);
        } catch (const std::exception& e) {
            fail(e.what());
            return nullptr;
        }
    }

    const auto dataDir = platform::storage::resolveDataFolder(
        o.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.dataDir));
    if (auto problem = platform::storage::ensureFolder(dataDir)) {
        fail(*problem);
        return nullptr;
    }

    try {
        run->m_engine = makeEngine({o.assetsDir, dataDir, o.seed});
    } catch (const std::exception& e) {
        fail(e.what());
        return nullptr;
    }
    platform::core::Engine& engine = *run->m_engine;
    auto& input = engine.service<platform::input::InputService>();
    input.state().setScreenSize(o.size.x, o.size.y);
    auto* ui = engine.findService<platform::ui::UiSystem>();
    ScriptedInput& scripted = run->m_scripted.emplace(input, ui, std::move(script));
    AutoplayDriver& autoplay = run->m_autoplay.emplace(input, ui, o.seed);
    if (window) {
        scripted.setWindow(window);
        input.state().setTouchDrivesPointer(true);
        input.state().setScreenSize(window->drawableSize().x, window->drawableSize().y);
        // A screenshot is taken in silence.
        if (o.screenshot.empty()) installAudioDevice(engine.service<platform::audio::AudioService>());
    }
    if (o.autoplay) {
        // The driver owns the pointer; the window is still watched for its size and its closing.
        if (window) engine.addStageRunner(platform::core::FrameStage::Input, run->m_watch.emplace(*window, input.state()));
        engine.addStageRunner(platform::core::FrameStage::Input, autoplay);
    } else {
        engine.addStageRunner(platform::core::FrameStage::Input, scripted);
    }

    try {
        if (o.scene.empty()) engine.loadScene(0);
        else engine.loadScene(o.scene);
    } catch (const std::exception& e) {
        fail(e.what());
        return nullptr;
    }

    if (o.levels) run->m_levels.emplace(*o.levels);
    if (window) {
        run->m_overlay = makeOverlay ? makeOverlay(engine, *window, o) : nullptr;
        run->m_windowRun = WindowRun::start(engine, *window, o, run->m_overlay.get());
        if (!run->m_windowRun) return nullptr;
    }
    exitCode = 0;
    return run;
}

GameRun::~GameRun() {
    // The window's stages and the overlay go first, while the engine and the GL context live.
    m_windowRun.reset();
    m_overlay.reset();
}

bool GameRun::paced() const { return m_windowRun && m_windowRun->paced(); }

int GameRun::frameRate() const { return m_windowRun ? m_windowRun->frameRate() : m_options.fps; }

bool GameRun::over() const {
    const Options& o = m_options;
    if (m_ended || m_engine->quitRequested()) return true;
    if (m_window && m_window->closeRequested()) return true;
    if (o.frames && m_frames >= *o.frames) return true;
    if (o.seconds && m_engine->time().reached(*o.seconds)) return true;
    const bool bounded = o.frames || o.seconds || o.levels;
    return !m_window && !bounded && m_engine->time().reached(kDefaultHeadlessSeconds);
}

bool GameRun::step(double realSeconds) {
    if (m_finished || over()) return false;
    LevelRun* levels = m_levels ? &*m_levels : nullptr;
    if (m_windowRun) {
        const WindowFrame result = m_windowRun->runFrame(m_frames, realSeconds, levels);
        ++m_frames;
        m_ended = result != WindowFrame::Continue;
        m_failed = result == WindowFrame::Failed;
    } else {
        // Fixed steps: game time is the frame count over the rate, so a long run does not drift.
        m_engine->runFixedFrame(static_cast<double>(m_options.fps));
        ++m_frames;
        if (levels && !levels->afterFrame(*m_engine)) m_ended = true;
    }
    return !over();
}

int GameRun::finish() {
    if (m_finished) return 2;
    m_finished = true;
    m_windowRun.reset();
    m_overlay.reset();
    if (m_failed) return 2;
    const Options& o = m_options;
    platform::core::Engine& engine = *m_engine;
    if (!o.dumpState.empty()) {
        std::ofstream out(o.dumpState);
        out << dumpState(engine).dump(2) << "\n";
        if (!out) return fail("cannot write the state dump to " + o.dumpState);
    }
    const std::string sceneName = engine.scene().name();
    if (m_levels && m_levels->noLevel()) {
        engine.quit();
        // A scene that failed to load is the cause; that the one left has no level only follows.
        if (const std::string* fault = engine.failedSceneLoad()) return fail(*fault);
        return fail("--levels: the scene \"" + sceneName + "\" has no LevelManager, so it has no level to play");
    }
    engine.quit();
    auto& settings = engine.service<platform::storage::SettingsService>().settings();
    nlohmann::json summary = m_levels ? m_levels->summary() : nlohmann::json::object();
    summary["frames"] = m_frames;
    summary["scene"] = sceneName;
    summary["seed"] = o.seed;
    summary["savedLevel"] = Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.read(settings);
    std::printf("%s\n", summary.dump().c_str());
    // A level that never ended is a fault of the level or the player, not of the run.
    return m_levels && m_levels->timedOut() ? 1 : 0;
}

} // namespace app
