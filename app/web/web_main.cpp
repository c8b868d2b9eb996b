// The browser build's entry point. Under node it is the command line as natively (headless runs);
// in a page it reads the browser's storage first, then plays one frame per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner.h"
#include "app/web/web_run.h"
#include "app/web/web_storage.h"
#include "platform/storage/data_folder.h"

extern "C" {
// The page's hooks (app/web/web_library.js).
void scentstack_web_started();
}

namespace {

// The one run of the page and its command line: the browser calls back into plain functions.
std::vector<std::string> g_args;
app::web::WebRunPtr g_run;
// Measurements want frames as fast as they come, not at the display's pace.
constexpr const char* kTimerLoopFlag = "--web-timer-loop";
bool g_timerLoop = false;

void step() {
    if (g_run && !app::web::stepRun(*g_run)) emscripten_cancel_main_loop();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!g_run) return EM_FALSE;
    app::web::setRunHidden(*g_run, event->hidden);
    if (event->hidden) emscripten_pause_main_loop();
    else emscripten_resume_main_loop();
    return EM_FALSE;
}

void startGame() {
    g_run = app::web::startRun(g_args);
    if (!g_run) return;
    scentstack_web_started();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &visibilityChanged);
    emscripten_set_main_loop(&step, 0, 0);
    if (g_timerLoop) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
}

} // namespace

// For whoever drives the page (the browser test): the frames played and the state dump.
extern "C" EMSCRIPTEN_KEEPALIVE long scentstack_web_frames() { return g_run ? app::web::runFrames(*g_run) : -1; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* scentstack_web_state_dump() {
    static std::string text;
    text = g_run ? app::web::runStateDump(*g_run) : std::string("{}");
    return text.c_str();
}

int main(int argc, char** argv) {
    if (EM_ASM_INT({ return ENVIRONMENT_IS_NODE ? 1 : 0; })) return app::runMain(argc, argv);
    g_args.assign(argv + std::min(argc, 1), argv + argc);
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
