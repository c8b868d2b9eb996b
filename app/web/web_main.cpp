// The browser build's entry point. Under node it is the command line as natively (headless runs);
// in a page it opens the browser's storage first, then starts the game.
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/runner.h"
#include "app/web/web_storage.h"
#include "platform/storage/data_folder.h"

namespace {

std::vector<std::string> g_args;

void startGame() {
    std::vector<char*> argv;
    for (auto& a : g_args) argv.push_back(a.data());
    argv.push_back(nullptr);
    app::runMain(static_cast<int>(g_args.size()), argv.data());
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* scentstack_web_state_dump() { return "{}"; }

int main(int argc, char** argv) {
    if (EM_ASM_INT({ return ENVIRONMENT_IS_NODE ? 1 : 0; })) return app::runMain(argc, argv);
    g_args.assign(argv, argv + argc);
    const auto folder = platform::storage::resolveDataFolder(std::nullopt);
    if (auto problem = platform::storage::ensureFolder(folder)) emscripten_log(EM_LOG_WARN, "%s", problem->c_str());
    app::web::openStorage(folder, &startGame);
    emscripten_exit_with_live_runtime();
    return 0;
}
