#!/usr/bin/env bash
# `make asan`: builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (leaks
# included) in its own folder, runs the whole test suite, then plays 20 levels of the game scene
# headless under autoplay. Any sanitizer report, from any process the tests start as well, fails
# the run: reports go to files in <build>/sanitizer-reports/, not to output that a test may hide.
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
export UBSAN_OPTIONS="log_path=$REPORTS/ubsan:halt_on_error=1:print_stacktrace=1"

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

status=0
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS") || status=1
tested=$(date +%s)

DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
summary=$("$BUILD/app/scentstack" --headless --scene Runner --autoplay --levels "$LEVELS" --data-dir "$DATA" 2>"$DATA/stderr") || {
    echo "asan: the autoplay run of $LEVELS levels exited with status $?" >&2
    tail -20 "$DATA/stderr" >&2
    status=1
}
played=$(date +%s)
echo "asan: autoplay, $LEVELS levels: ${summary##*\"result\":}" | cut -c1-120

reports || status=1
echo "asan: build $((built - start)) s, tests $((tested - built)) s, $LEVELS autoplay levels $((played - tested)) s"
if [ "$status" -ne 0 ]; then
    echo "asan: FAILED" >&2
    exit 1
fi
echo "asan: passed, no sanitizer report"
