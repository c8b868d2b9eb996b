#!/usr/bin/env bash
# `make asan`: builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (leaks
# included) in its own folder, runs the whole test suite, then plays 20 levels of the game scene
# headless under autoplay. Any sanitizer report, from any process the tests start as well, fails
# the run: AddressSanitizer's and the leak check's reports go to files in
# <build>/sanitizer-reports/, not to output that a test may hide. GCC's UndefinedBehaviorSanitizer
# cannot write to a file beside AddressSanitizer, so it stops the process at the first report
# with exit status 86, which fails the test or the run that started it.
# The tests that open a window (GL_TESTS) run apart without the leak check: the system's GL
# driver keeps allocations from its start-up to the end and is unloaded before the check, so its
# leaks come with stacks that nothing can be matched against. Memory errors still fail them.
# Usage: scripts/asan.sh [BUILD_DIR] [JOBS] [LEVELS]
set -euo pipefail
BUILD=${1:-build-asan}
JOBS=${2:-2}
LEVELS=${3:-20}
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
REPORTS="$BUILD/sanitizer-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"

export ASAN_OPTIONS="log_path=$REPORTS/asan:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:exitcode=86:print_stacktrace=1"

reports() {
    local found
    found=$(find "$REPORTS" -type f | sort)
    [ -z "$found" ] && return 0
    echo "asan: sanitizer reports:" >&2
    for f in $found; do
        echo "== $f" >&2
        cat "$f" >&2
    done
    return 1
}

start=$(date +%s)
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DSCENTSTACK_SANITIZE=ON -DSCENTSTACK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
built=$(date +%s)

# By suite (or test) name: a new test that opens a window belongs here.
GL_TESTS='^(ScreenshotRun|SceneDrawing|SceneExtras|UiDrawing|UiExtras|InspectorOverlayTest|InspectorRun|RenderTest|RenderingExtras|ScreenshotTakerTest|GameScreensRender|GameWorldRender|GameFinishRender|ViewCulling|GpuDeviceTest|GpuProgramsTest|OutlineLook|WindowedGameRunTest|SteadyDrawnFrames)\.|^PauseRunTest\.LosingTheFocus'
status=0
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" -E "$GL_TESTS") || status=1
(cd "$BUILD" && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -j "$JOBS" -R "$GL_TESTS") || status=1
tested=$(date +%s)

DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
summary=$("$BUILD/app/scentstack" --headless --scene Runner --autoplay --levels "$LEVELS" --data-dir "$DATA" 2>"$DATA/stderr") || {
    echo "asan: the autoplay run of $LEVELS levels exited with status $?" >&2
    tail -20 "$DATA/stderr" >&2
    status=1
}
played=$(date +%s)
if grep -q "runtime error:" "$DATA/stderr"; then
    grep -A12 "runtime error:" "$DATA/stderr" >&2
    status=1
fi
echo "asan: autoplay, $LEVELS levels: ${summary##*\"result\":}" | cut -c1-120

reports || status=1
echo "asan: build $((built - start)) s, tests $((tested - built)) s, $LEVELS autoplay levels $((played - tested)) s"
if [ "$status" -ne 0 ]; then
    echo "asan: FAILED" >&2
    exit 1
fi
echo "asan: passed, no sanitizer report"
