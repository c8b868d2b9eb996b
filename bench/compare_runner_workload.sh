#!/usr/bin/env bash
# The runner workload against the physics step before it was reworked (commit 8a3ac00, where the
# benchmark first appeared), in the same run: builds that commit's tree once, with today's harness
# (bench_runner_workload.cpp; its scene file is the commit's own), then runs today's build and the
# old one in turn, RUNS times each. Prints microseconds per frame for both, and the ratio.
# Usage: bench/compare_runner_workload.sh [BUILD_DIR] [RUNS]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
RUNS=${2:-2}
BASE=8a3ac00
OLD="$BUILD/baseline-$BASE"
if [ ! -x "$OLD/b/bench/bench_runner_workload" ]; then
    mkdir -p "$OLD/src"
    git -C "$ROOT" archive "$BASE" | tar -x -C "$OLD/src"
    cp "$ROOT/bench/bench_runner_workload.cpp" "$OLD/src/bench/"
    cmake -S "$OLD/src" -B "$OLD/b" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$OLD/b" -j2 --target bench_runner_workload >/dev/null
fi
cmake --build "$BUILD" -j2 --target bench_runner_workload >/dev/null
times() { "$1" 2>/dev/null | awk '/^BM_RunnerWorkload/ { split($1, n, "/"); print n[2], $2 }'; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for run in $(seq 1 "$RUNS"); do
    times "$BUILD/bench/bench_runner_workload" >"$WORK/new"
    times "$OLD/b/bench/bench_runner_workload" >"$WORK/old"
    paste "$WORK/new" "$WORK/old" |
        awk -v run="$run" '{ printf "run %s  %-10s new %8.1f us  old %8.1f us  ratio %5.2f\n", run, $1, $2, $4, $4 / $2 }'
done
