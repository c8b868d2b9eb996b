// The browser build's entry point. Under node it is the command line as natively (headless runs);
// in a page it reads the browser's storage first, then plays the run one frame per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "app/runner.h"
#include "app/state_dump.h"
#include "app/web/web_storage.h"
#include "platform/audio/audio_service.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_service.h"

extern "C" {
// The page's hooks (app/web/web_library.js).
void scentstack_web_started();
}

namespace {

// The one run of the page and its command line: the browser calls back into plain functions.
std::vector<std::string> g_args;
std::unique_ptr<app::GameRun> g_run;
double g_lastStep = 0.0; // seconds, the browser's clock
bool g_hidden = false;
// Measurements want frames as fast as they come, not at the display's pace.
constexpr const char* kTimerLoopFlag = "--web-timer-loop";
bool g_timerLoop = false;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void step() {
    const double now = nowSeconds();
    const double elapsed = now - g_lastStep;
    g_lastStep = now;
    if (g_run && !g_run->step(elapsed)) {
        emscripten_cancel_main_loop();
        g_run->finish();
    }
}

// A hidden page stands still, in silence; the time away is not one long frame.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!g_run || g_hidden == bool(event->hidden)) return EM_FALSE;
    g_hidden = event->hidden;
    auto& engine = g_run->engine();
    engine.service<platform::audio::AudioService>().setPaused(g_hidden || engine.paused());
    if (g_hidden) {
        emscripten_pause_main_loop();
    } else {
        g_lastStep = nowSeconds();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

void startGame() {
    std::vector<char*> argv;
    for (auto& a : g_args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int exitCode = 0;
    g_run = app::GameRun::start(static_cast<int>(g_args.size()), argv.data(), {}, exitCode);
    if (!g_run) return;
    // Each save goes on to the browser's storage.
    g_run->engine().service<platform::storage::SettingsService>().settings().setAfterSave(&app::web::syncStorage);
    scentstack_web_started();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &visibilityChanged);
    g_lastStep = nowSeconds();
    emscripten_set_main_loop(&step, 0, 0);
    if (g_timerLoop) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
}

} // namespace

// For whoever drives the page (the browser test): the frames played and the state dump.
extern "C" EMSCRIPTEN_KEEPALIVE long scentstack_web_frames() { return g_run ? g_run->frames() : -1; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* scentstack_web_state_dump() {
    static std::string text;
    text = g_run ? app::dumpState(g_run->engine()).dump() : std::string("{}");
    return text.c_str();
}

int main(int argc, char** argv) {
    if (EM_ASM_INT({ return ENVIRONMENT_IS_NODE ? 1 : 0; })) return app::runMain(argc, argv);
    g_args.assign(argv, argv + argc);
    // A headless run in a page plays straight through, as under node.
    if (std::find(g_args.begin(), g_args.end(), "--headless") != g_args.end()) return app::runMain(argc, argv);
    if (auto flag = std::find(g_args.begin(), g_args.end(), kTimerLoopFlag); flag != g_args.end()) {
        g_timerLoop = true;
        g_args.erase(flag);
    }
    const auto folder = platform::storage::resolveDataFolder(std::nullopt);
    if (auto problem = platform::storage::ensureFolder(folder)) emscripten_log(EM_LOG_WARN, "scentstack: %s", problem->c_str());
    app::web::openStorage(folder, &startGame);
    emscripten_exit_with_live_runtime();
    return 0;
}
