#!/usr/bin/env bash
# The frame-rate table: every shipped level (or those given, by place in the list of levels) on
# seeds 1..10 with the autoplay driver at 20, 60 and 300 frames a second; per level, the seeds
# whose ending (won, failed, timeout) is the same at all three rates. A level passes with 9 of 10
# seeds or more.
# Usage: scripts/fps_table.sh [BUILD_DIR] [LEVELS] [JOBS]
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# Every place of the list of levels by default.
LEVELS=${2:-$(python3 -c 'import json, sys; print(" ".join(str(i + 1) for i in range(len(json.load(open(sys.argv[1]))["levels"]))))' \
    "$ROOT/assets/levels/LevelList.json")}
JOBS=${3:-4}
BIN="$BUILD/app/scentstack"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export BIN WORK

# One run: level, seed, fps; writes "level seed fps result bottles multiplier" to its own file.
one() {
    local level=$1 seed=$2 fps=$3
    local dir="$WORK/d-$level-$seed-$fps"
    mkdir -p "$dir"
    printf '{ "CURRENT_LEVEL": %d, "GAME_TYPE_0": %d }\n' "$level" "$level" >"$dir/settings.json"
    local out
    out=$("$BIN" --headless --scene Runner --levels 1 --autoplay --fps "$fps" --seed "$seed" --data-dir "$dir" 2>/dev/null | tail -n 1 || true)
    python3 -c "
import json, sys
try: s = json.loads(sys.argv[1])
except ValueError: s = {}
print(sys.argv[2], sys.argv[3], sys.argv[4], s.get('result', 'none'), s.get('perfume_count', '-'), s.get('endGameMultiplier', '-'))
" "$out" "$level" "$seed" "$fps" >"$WORK/r-$level-$seed-$fps"
}
export -f one

for level in $LEVELS; do
    for seed in 1 2 3 4 5 6 7 8 9 10; do
        for fps in 20 60 300; do echo "$level $seed $fps"; done
    done
done | xargs -P "$JOBS" -n 3 bash -c 'one "$@"' _

python3 - "$WORK" $LEVELS <<'EOF'
import glob, os, sys
work, levels = sys.argv[1], sys.argv[2:]
rows = {}
for path in glob.glob(os.path.join(work, "r-*")):
    level, seed, fps, result, bottles, mult = open(path).read().split()
    rows[(level, int(seed), int(fps))] = (result, bottles, mult)
print(f"{'level':<6}{'seed':<5}{'20 fps':<16}{'60 fps':<16}{'300 fps':<16}same")
failed = False
for level in levels:
    same = 0
    for seed in range(1, 11):
        cells = [rows.get((level, seed, fps), ("none", "-", "-")) for fps in (20, 60, 300)]
        agree = len({c[0] for c in cells}) == 1
        same += agree
        text = "".join(f"{c[0]} {c[1]}/x{c[2]}".ljust(16) for c in cells)
        print(f"{level:<6}{seed:<5}{text}{'yes' if agree else 'NO'}")
    verdict = "pass" if same >= 9 else "FAIL"
    failed |= same < 9
    print(f"level {level}: the same ending at 20, 60 and 300 fps on {same}/10 seeds ({verdict})")
sys.exit(1 if failed else 0)
EOF
