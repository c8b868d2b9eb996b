#include "app/runner.h"

namespace app {
int runMain(int, char**) { return 0; }
} // namespace app
