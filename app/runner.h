// The desktop's game loop behind main(): starts a run from the command line, steps it frame by
// frame, pacing the frames of a window that shows them, and finishes it.
#pragma once

#include "app/window_overlay.h"

namespace app {

// The whole program behind main(); returns the exit status (0, 1 when a level never ended, or 2
// for bad arguments or files). `makeOverlay` (optional) makes the developer overlay of a windowed
// run.
int runMain(int argc, char** argv, const OverlayFactory& makeOverlay = {});

} // namespace app
