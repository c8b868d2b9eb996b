#!/usr/bin/env bash
# The autoplay table: every shipped level (or the scene given) on seeds 1..10, with the autoplay
# driver and with a finger that is only held down, at 60 fps; then one seed at 20 and 300 fps.
# Usage: scripts/autoplay_table.sh [BUILD_DIR] [SCENE] [LEVELS]
set -euo pipefail
BUILD=${1:-build}
SCENE=${2:-Runner}
LEVELS=${3:-"1 2 3 4 5"}
BIN="$BUILD/app/scentstack"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One run of level $1 with seed $2, extra arguments after; prints the summary line.
run() {
    local level=$1 seed=$2; shift 2
    local dir="$WORK/d-$level-$seed-$RANDOM"
    mkdir -p "$dir"
    printf '{ "CURRENT_LEVEL": %d, "GAME_TYPE_0": %d }\n' "$level" "$level" >"$dir/settings.json"
    "$BIN" --headless --scene "$SCENE" --levels 1 --data-dir "$dir" --seed "$seed" "$@" 2>/dev/null || true
}
field() {
    python3 -c "
import json, sys
try: print(json.loads(sys.argv[1]).get('$1'))
except ValueError: print('none')" "$2"
}

# A held finger: down in the middle of the screen after 0.3 s, never moved, never lifted.
hold="$WORK/hold.input"
echo "18 down 270 336" >"$hold"

printf '%-6s %-5s %-8s %-8s %-6s %-5s | %-8s %-8s %-6s %-5s\n' level seed autoplay bottles x mult hold bottles x mult
for level in $LEVELS; do
    wins=0; beat=0
    for seed in 1 2 3 4 5 6 7 8 9 10; do
        a=$(run "$level" "$seed" --autoplay)
        h=$(run "$level" "$seed" --input "$hold")
        ar=$(field result "$a"); ab=$(field perfume_count "$a"); am=$(field endGameMultiplier "$a")
        hr=$(field result "$h"); hb=$(field perfume_count "$h"); hm=$(field endGameMultiplier "$h")
        [ "$ar" = won ] && wins=$((wins + 1))
        { [ "$ab" -gt "$hb" ] 2>/dev/null && [ "$am" -gt "$hm" ] 2>/dev/null; } && beat=$((beat + 1))
        printf '%-6s %-5s %-8s %-8s %-6s %-5s | %-8s %-8s %-6s %-5s\n' "$level" "$seed" "$ar" "$ab" "" "$am" "$hr" "$hb" "" "$hm"
    done
    echo "level $level: autoplay won $wins/10; more bottles and a higher multiplier than the held finger on $beat/10"
done
for level in $LEVELS; do
    r20=$(field result "$(run "$level" 1 --autoplay --fps 20)")
    r300=$(field result "$(run "$level" 1 --autoplay --fps 300)")
    echo "level $level seed 1: --fps 20 $r20, --fps 300 $r300"
done
