// The command line: parses options and runs the game headless or in a window.
#pragma once

namespace app {

// The whole program behind main(); returns the exit status (0, or 2 for bad arguments or files).
int runMain(int argc, char** argv);

} // namespace app
