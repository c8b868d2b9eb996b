#!/usr/bin/env bash
# The autoplay table: every level of an assets folder's list of levels (or the saved levels given)
# on seeds 1..10, with the autoplay driver and with a finger that is only held down, at 60 fps;
# then one seed at 20 and 300 fps. A run that fails to start (a bad level file, a missing folder)
# stops the table with the game's own message. `scentstack --check-levels` is the check that
# judges levels; this table shows each run.
# Usage: scripts/autoplay_table.sh [BUILD_DIR] [ASSETS_DIR] [LEVELS]
set -euo pipefail
BUILD=${1:-build}
ASSETS=${2:-assets}
BIN="$BUILD/app/scentstack"
[ -x "$BIN" ] || { echo "autoplay_table: no game at $BIN (build it first)" >&2; exit 2; }
[ -f "$ASSETS/levels/LevelList.json" ] || { echo "autoplay_table: $ASSETS has no levels/LevelList.json" >&2; exit 2; }
COUNT=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["levels"]))' "$ASSETS/levels/LevelList.json")
LEVELS=${3:-$(seq -s ' ' 1 "$COUNT")}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One run of saved level $1 with seed $2, extra arguments after; prints the summary line. A run
# the game refuses (status 2) ends the table with its message.
run() {
    local level=$1 seed=$2; shift 2
    local dir="$WORK/d-$level-$seed-$RANDOM" status=0 out
    mkdir -p "$dir"
    printf '{ "CURRENT_LEVEL": %d, "GAME_TYPE_0": %d }\n' "$level" "$level" >"$dir/settings.json"
    out=$("$BIN" --headless --scene Runner --levels 1 --assets "$ASSETS" --data-dir "$dir" --seed "$seed" "$@" 2>"$dir/err") || status=$?
    if [ "$status" -ge 2 ] || [ -z "$out" ]; then
        echo "autoplay_table: level $level seed $seed: the game stopped with status $status:" >&2
        grep -v '^\[warning\]' "$dir/err" >&2 || true
        exit 2
    fi
    echo "$out"
}
field() {
    python3 -c "import json, sys; print(json.loads(sys.argv[1]).get('$1'))" "$2"
}

# A held finger: down in the middle of the screen after 0.3 s, never moved, never lifted.
hold="$WORK/hold.input"
echo "18 down 270 336" >"$hold"

printf '%-6s %-5s %-8s %-8s %-5s | %-8s %-8s %-5s\n' level seed autoplay bottles mult hold bottles mult
for level in $LEVELS; do
    wins=0; beat=0
    for seed in 1 2 3 4 5 6 7 8 9 10; do
        a=$(run "$level" "$seed" --autoplay)
        h=$(run "$level" "$seed" --input "$hold")
        ar=$(field result "$a"); ab=$(field perfume_count "$a"); am=$(field endGameMultiplier "$a")
        hr=$(field result "$h"); hb=$(field perfume_count "$h"); hm=$(field endGameMultiplier "$h")
        [ "$ar" = won ] && wins=$((wins + 1))
        { [ "$ab" -gt "$hb" ] && [ "$am" -gt "$hm" ]; } && beat=$((beat + 1))
        printf '%-6s %-5s %-8s %-8s %-5s | %-8s %-8s %-5s\n' "$level" "$seed" "$ar" "$ab" "$am" "$hr" "$hb" "$hm"
    done
    echo "level $level: autoplay won $wins/10; more bottles and a higher multiplier than the held finger on $beat/10"
done
for level in $LEVELS; do
    r20=$(field result "$(run "$level" 1 --autoplay --fps 20)")
    r300=$(field result "$(run "$level" 1 --autoplay --fps 300)")
    echo "level $level seed 1: --fps 20 $r20, --fps 300 $r300"
done
