#!/usr/bin/env bash
# One seed, one game, whatever compiler and C++ library build it: builds only the game binary with
# clang and libc++ in a folder of its own (reused when it is there, so a second run builds only
# what changed), then plays three levels under autoplay for each seed with that binary and with
# the reference one (the main build's, g++ and libstdc++) and requires the summary lines and the
# state dumps to be identical to the byte.
# Usage: scripts/compare_libcxx.sh SOURCE_DIR CLANG_BUILD_DIR REFERENCE_BINARY [JOBS]
# SEEDS (default "1 2 3") and LEVELS (default 3) choose the runs.
set -euo pipefail
SRC=$(cd "$1" && pwd)
BUILD=$2
REFERENCE=$3
JOBS=${4:-2}
SEEDS=${SEEDS:-1 2 3}
LEVELS=${LEVELS:-3}

mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    echo "compare_libcxx: configuring the clang and libc++ build in $BUILD"
    # Release: the fastest to compile; the results must not depend on the optimisation level
    # either (no contraction, no fast-math). The game alone: no tests, benchmarks or fuzz targets.
    CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
        -DSCENTSTACK_TESTS=OFF -DSCENTSTACK_BENCH=OFF -DSCENTSTACK_FUZZ=OFF >"$BUILD/configure.log" 2>&1 ||
        { cat "$BUILD/configure.log" >&2; exit 1; }
fi
cmake --build "$BUILD" -j "$JOBS" --target scentstack >"$BUILD/build.log" 2>&1 || { tail -n 60 "$BUILD/build.log" >&2; exit 1; }
CANDIDATE="$BUILD/app/scentstack"
if ! ldd "$CANDIDATE" | grep -q 'libc++\.so'; then
    echo "compare_libcxx: $CANDIDATE is not linked against libc++" >&2
    exit 1
fi

RUNS="$BUILD/compare"
rm -rf "$RUNS"
failed=0
for seed in $SEEDS; do
    for side in reference candidate; do
        binary=$REFERENCE
        [ "$side" = candidate ] && binary=$CANDIDATE
        dir="$RUNS/seed$seed/$side"
        mkdir -p "$dir/data"
        "$binary" --headless --autoplay --levels "$LEVELS" --seed "$seed" --data-dir "$dir/data" \
            --dump-state "$dir/state.json" >"$dir/stdout" 2>"$dir/stderr" ||
            { echo "compare_libcxx: seed $seed: the $side binary failed:" >&2; cat "$dir/stderr" >&2; exit 1; }
        tail -n 1 "$dir/stdout" >"$dir/summary"
        if ! grep -q '^{.*"levels"' "$dir/summary" || [ ! -s "$dir/state.json" ]; then
            echo "compare_libcxx: seed $seed: the $side binary gave no summary line or no state dump" >&2
            exit 1
        fi
    done
    ref="$RUNS/seed$seed/reference"
    cand="$RUNS/seed$seed/candidate"
    if ! cmp -s "$ref/summary" "$cand/summary"; then
        echo "compare_libcxx: seed $seed: the summary lines differ" >&2
        echo "  g++/libstdc++: $(cat "$ref/summary")" >&2
        echo "  clang/libc++:  $(cat "$cand/summary")" >&2
        failed=1
    fi
    if ! cmp -s "$ref/state.json" "$cand/state.json"; then
        echo "compare_libcxx: seed $seed: the state dumps differ (g++/libstdc++ <, clang/libc++ >):" >&2
        diff "$ref/state.json" "$cand/state.json" | head -n 40 >&2 || true
        failed=1
    fi
    [ "$failed" = 0 ] && echo "compare_libcxx: seed $seed: identical: $(cat "$ref/summary")"
done
exit "$failed"
