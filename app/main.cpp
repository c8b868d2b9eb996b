/*
 * Passes the command line and inspector overlay factory to the runner, whose result becomes the
 * exit status.
 */
#include "app/runner.h"
#include "tools/inspector/inspector_overlay.h"

int main(int argc, char** argv) { return app::runMain(argc, argv, &tools::inspector::InspectorOverlay::make); }
