#!/usr/bin/env bash
# bench_render against the renderer as it was before its rework (commit 57288a2), in the same run:
# builds that commit's tree once (its own bench_render), then runs today's build and the old one
# in turn, RUNS times each, at llvmpipe's default thread count and at LP_NUM_THREADS=2. Prints
# frames per second of the three variants for both, the outlined frame's cost over the plain one,
# and the speed-up over the old code (old frame time / new frame time), for each run and for the
# best of the runs.
# Usage: bench/compare_render.sh [BUILD_DIR] [RUNS]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
RUNS=${2:-3}
BASE=${RENDER_BASE:-57288a2}
OLD="$BUILD/baseline-$BASE"
if [ ! -x "$OLD/b/bench/bench_render" ]; then
    mkdir -p "$OLD/src"
    git -C "$ROOT" archive "$BASE" | tar -x -C "$OLD/src"
    cmake -S "$OLD/src" -B "$OLD/b" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$OLD/b" -j3 --target bench_render >/dev/null
fi
cmake --build "$BUILD" -j3 --target bench_render >/dev/null
# name fps, one line per variant: Plain, DepthNormalsOnly, WithExtras
fps() {
    env ${THREADS:+LP_NUM_THREADS=$THREADS} "$1" 2>/dev/null |
        awk '/^BM_RenderBusiestFrame/ { sub("BM_RenderBusiestFrame", "", $1); sub("/.*", "", $1); for (i = 1; i <= NF; ++i) if ($i ~ /^fps=/) { v = $i; sub("fps=", "", v); print $1, v } }'
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# On a shared machine one run is at the mercy of the others' load: the runs alternate between the
# two builds, and the best of them (the least disturbed) is the summary.
for threads in "" 2; do
    THREADS=$threads
    t=${threads:-default}
    : >"$WORK/all"
    for run in $(seq 1 "$RUNS"); do
        fps "$BUILD/bench/bench_render" >"$WORK/new"
        fps "$OLD/b/bench/bench_render" >"$WORK/old"
        paste "$WORK/new" "$WORK/old" | tee -a "$WORK/all" | awk -v run="$run" -v t="$t" '
            function num(s) { if (s ~ /k$/) { sub("k$", "", s); return s * 1000 } return s + 0 }
            { n[$1] = num($2); o[$1] = num($4) }
            END {
                for (v in n) printf "threads %-7s run %s  %-16s new %6.0f fps  old %6.0f fps  speed-up %5.2f\n", t, run, v, n[v], o[v], n[v] / o[v]
                printf "threads %-7s run %s  outlined over plain: new %.2f  old %.2f\n", t, run, n["Plain"] / n["WithExtras"], o["Plain"] / o["WithExtras"]
            }' | sort -k5
    done
    awk -v t="$t" -v runs="$RUNS" '
        function num(s) { if (s ~ /k$/) { sub("k$", "", s); return s * 1000 } return s + 0 }
        { if (num($2) > n[$1]) n[$1] = num($2); if (num($4) > o[$1]) o[$1] = num($4) }
        END {
            for (v in n) printf "threads %-7s best of %s  %-16s new %6.0f fps  old %6.0f fps  speed-up %5.2f\n", t, runs, v, n[v], o[v], n[v] / o[v]
            printf "threads %-7s best of %s  outlined over plain: new %.2f  old %.2f\n", t, runs, n["Plain"] / n["WithExtras"], o["Plain"] / o["WithExtras"]
        }' "$WORK/all" | sort -k6
done
