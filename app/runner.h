// The command line: parses options and runs the game headless or in a window.
#pragma once

#include "app/window_overlay.h"

namespace app {

// The whole program behind main(); returns the exit status (0, or 2 for bad arguments or files).
// `makeOverlay` (optional) makes the developer overlay of a windowed run.
int runMain(int argc, char** argv, const OverlayFactory& makeOverlay = {});

} // namespace app
