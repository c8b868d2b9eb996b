#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a set time, one after the other, and prints
# the runs, the time and what was found per target. Usage: run_fuzz.sh BUILD_DIR SECONDS [JOBS]
# A fault leaves its input in BUILD_DIR/artifacts/<target>/; copy it into fuzz/corpus/<target>/
# once it is fixed, so that `make test` replays it from then on.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-1}
manifest=$build/fuzz_targets.txt
[ -f "$manifest" ] || { echo "run_fuzz: no $manifest; build with -DSCENTSTACK_FUZZ=ON first" >&2; exit 2; }
status=0
summary=()
while read -r name exe seeds; do
  [ -n "${FUZZ_ONLY:-}" ] && [[ " $FUZZ_ONLY " != *" $name "* ]] && continue
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  # libFuzzer reads folders only: the seed files and folders are gathered into one.
  gathered=$build/seeds/$name
  rm -rf "$gathered"
  mkdir -p "$corpus" "$artifacts" "$gathered"
  n=0
  for seed in $seeds; do
    while IFS= read -r -d '' f; do
      n=$((n + 1))
      cp "$f" "$gathered/$n-$(basename "$f")"
    done < <(find "$seed" -type f -print0)
  done
  log=$build/fuzz-$name.log
  echo "fuzz: $name for ${seconds}s"
  workers=()
  [ "$jobs" -gt 1 ] && workers=(-jobs="$jobs" -workers="$jobs")
  # From the build folder, where parallel workers write their fuzz-N.log files.
  (cd "$build" && rm -f fuzz-[0-9]*.log &&
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${workers[@]}" -artifact_prefix="$artifacts/" "$corpus" "$gathered" >"$log" 2>&1)
  rc=$?
  if [ "$jobs" -gt 1 ]; then
    cat "$build"/fuzz-[0-9]*.log >>"$log" 2>/dev/null
    rm -f "$build"/fuzz-[0-9]*.log
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
  found=$(find "$artifacts" -type f | wc -l)
  line=$(awk -v n="$name" -v r="$runs" -v s="$seconds" -v w="$jobs" -v c="$(find "$corpus" -type f | wc -l)" -v f="$found" \
    'BEGIN { printf "%-16s %10d runs in %d x %4.1f min, corpus %5d files, %d faults", n, r, w, s / 60, c, f }')
  [ $rc -ne 0 ] && { line="$line (exit $rc, see $log)"; status=1; }
  summary+=("$line")
done <"$manifest"
printf '%s\n' "${summary[@]}"
exit $status
