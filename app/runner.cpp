#include "app/runner.h"

#include "app/game_run.h"
#include "platform/window/frame_pacer.h"

namespace app {

int runMain(int argc, char** argv, const OverlayFactory& makeOverlay) {
    int exitCode = 0;
    const std::unique_ptr<GameRun> run = GameRun::start(argc, argv, makeOverlay, exitCode);
    if (!run) return exitCode;
    platform::window::FramePacer pacer(run->frameRate());
    double realSeconds = 0.0;
    do {
        if (run->paced()) {
            // The scene may change the target rate (its settings manager does on creation).
            pacer.setRate(run->frameRate());
            realSeconds = pacer.waitForNextFrame();
        }
    } while (run->step(realSeconds));
    return run->finish();
}

} // namespace app
