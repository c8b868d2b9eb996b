#include "app/runner.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "app/audio_setup.h"
#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/level_check.h"
#include "app/level_run.h"
#include "app/options.h"
#include "app/scripted_input.h"
#include "app/state_dump.h"
#include "app/window_runner.h"
#include "kit/constants/player_pref_constants.h"
#include "platform/audio/audio_service.h"
#include "platform/core/object_desc.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_service.h"

namespace app {

namespace {

// How long a run with no stop condition plays before it ends by itself.
constexpr double kDefaultHeadlessSeconds = 10.0;

int fail(const std::string& message) {
    std::fprintf(stderr, "scentstack: %s\n", message.c_str());
    return 2;
}

} // namespace

// What a plain start plays when there is no window: three levels from the start-up scene,
// self-driven through the game's own screens.
constexpr int kDefaultAutoplayLevels = 3;

int runMain(int argc, char** argv, const OverlayFactory& makeOverlay) {
    ParseResult parsed = parseOptions(argc, argv);
    if (parsed.exitCode >= 0) return parsed.exitCode;
    Options& o = parsed.options;
    if (!o.checkLevels.empty() || o.checkAllLevels) return runLevelCheck({o.checkLevels, o.checkAllLevels, o.assetsDir, o.jobs});
    std::unique_ptr<platform::window::Window> window;
    if (!o.headless) {
        std::string why;
        // A screenshot needs no screen: SDL's off-screen driver draws it just as well.
        window = platform::window::Window::open({o.size, "Scent Stack", true, !o.screenshot.empty()}, why);
        if (!window) {
            if (!o.screenshot.empty()) return fail("--screenshot: " + why);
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

    if (o.autoplay && !o.inputScript.empty()) return fail("--autoplay and --input both drive the pointer; give one of them");
    std::optional<platform::input::InputScript> script;
    if (!o.inputScript.empty()) {
        try {
            script = platform::input::InputScript::load(o.inputScript);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }

    const auto dataDir = platform::storage::resolveDataFolder(
        o.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.dataDir));
    if (auto problem = platform::storage::ensureFolder(dataDir)) return fail(*problem);

    std::unique_ptr<platform::core::Engine> engine;
    try {
        engine = makeEngine({o.assetsDir, dataDir, o.seed});
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    auto& input = engine->service<platform::input::InputService>();
    input.state().setScreenSize(o.size.x, o.size.y);
    ScriptedInput scripted(input, engine->findService<platform::ui::UiSystem>(), std::move(script));
    AutoplayDriver autoplay(input, engine->findService<platform::ui::UiSystem>(), o.seed);
    std::optional<WindowWatch> watch;
    if (window) {
        scripted.setWindow(window.get());
        input.state().setTouchDrivesPointer(true);
        input.state().setScreenSize(window->drawableSize().x, window->drawableSize().y);
        // A screenshot is taken in silence.
        if (o.screenshot.empty()) installAudioDevice(engine->service<platform::audio::AudioService>());
    }
    if (o.autoplay) {
        // The driver owns the pointer; the window is still watched for its size and its closing.
        if (window) engine->addStageRunner(platform::core::FrameStage::Input, watch.emplace(*window, input.state()));
        engine->addStageRunner(platform::core::FrameStage::Input, autoplay);
    } else {
        engine->addStageRunner(platform::core::FrameStage::Input, scripted);
    }

    try {
        if (o.scene.empty()) engine->loadScene(0);
        else engine->loadScene(o.scene);
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    // Fixed steps: game time is the frame count over the rate, so a long run does not drift.
    const double rate = static_cast<double>(o.fps);
    const bool bounded = o.frames || o.seconds || o.levels;
    std::optional<LevelRun> levels;
    if (o.levels) levels.emplace(*o.levels);
    long frames = 0;
    if (window) {
        const std::unique_ptr<WindowOverlay> overlay = makeOverlay ? makeOverlay(*engine, *window, o) : nullptr;
        frames = runWindowed(*engine, *window, o, levels ? &*levels : nullptr, overlay.get());
        if (frames < 0) return 2;
    }
    while (!window && !engine->quitRequested()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && engine->time().reached(*o.seconds)) break;
        if (!bounded && engine->time().reached(kDefaultHeadlessSeconds)) break;
        engine->runFixedFrame(rate);
        ++frames;
        if (levels && !levels->afterFrame(*engine)) break;
    }

    if (!o.dumpState.empty()) {
        std::ofstream out(o.dumpState);
        out << dumpState(*engine).dump(2) << "\n";
        if (!out) return fail("cannot write the state dump to " + o.dumpState);
    }
    const std::string sceneName = engine->scene().name();
    if (levels && levels->noLevel()) {
        engine->quit();
        return fail("--levels: the scene \"" + sceneName + "\" has no LevelManager, so it has no level to play");
    }
    engine->quit();
    auto& settings = engine->service<platform::storage::SettingsService>().settings();
    nlohmann::json summary = levels ? levels->summary() : nlohmann::json::object();
    summary["frames"] = frames;
    summary["scene"] = sceneName;
    summary["seed"] = o.seed;
    summary["savedLevel"] = Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.read(settings);
    std::printf("%s\n", summary.dump().c_str());
    // A level that never ended is a fault of the level or the player, not of the run.
    return levels && levels->timedOut() ? 1 : 0;
}

} // namespace app
