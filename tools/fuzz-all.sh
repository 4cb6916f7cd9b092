#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset for about MINUTES in all, JOBS targets at a time
# (default 2), each seeded from the content files it reads and the regression inputs.
#   tools/fuzz-all.sh MINUTES [JOBS]      e.g. tools/fuzz-all.sh 4.5 2 in CI, 120 8 nightly
# A crash, leak, undefined behaviour or timeout stops that target, leaves its input in
# build/fuzz/artifacts/ and makes the script fail: turn the input into a regression case.
set -eu
cd "$(dirname "$0")/.."
MINUTES="${1:?usage: tools/fuzz-all.sh MINUTES [JOBS]}"
JOBS="${2:-2}"
BUILD=build/fuzz

TARGETS="scene_loader data_assets terrain material obj png wav animation script console settings_report"

cmake --preset fuzz >/dev/null
# shellcheck disable=SC2046
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" $(for t in $TARGETS; do printf -- '--target fuzz_%s ' "$t"; done) >/dev/null

count=$(echo $TARGETS | wc -w)
# Each target's share of the wall time when JOBS run side by side.
EACH=$(awk -v m="$MINUTES" -v j="$JOBS" -v n="$count" 'BEGIN { s = int(m * 60 * j / n); print (s < 5 ? 5 : s) }')

seeds() {
  case "$1" in
    scene_loader) ls content/scenes/*.json content/templates/*.json tests/regressions/scene_*.json \
                     tests/regressions/x_types5.json tests/fuzz/regressions/* ;;
    data_assets) ls content/resources/*.json ;;
    terrain) ls content/terrains/*.json tests/regressions/terrain_*.json ;;
    material) ls content/materials/*.json tests/regressions/material_*.json ;;
    obj) ls tests/regressions/*.obj ;;
    png) ls content/textures/*.png tests/regressions/*.png ;;
    wav) ls content/audio/*.wav tests/regressions/*.wav ;;
    animation) ls content/animation/*.json ;;
    script | console) ls tests/regressions/*.jsonl tests/regressions/*.crash ;;
    settings_report) ls tests/regressions/*.crash ;;
  esac 2>/dev/null || true
}

mkdir -p "$BUILD/artifacts"
run_one() {
  t="$1"
  corpus="$BUILD/corpus/$t"
  mkdir -p "$corpus"
  for f in $(seeds "$t"); do cp "$f" "$corpus/" ; done
  # The readers' own limits keep memory bounded; a larger one is a finding.
  if "./$BUILD/fuzz_$t" -max_total_time="$EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$BUILD/artifacts/$t-" "$corpus" >"$BUILD/fuzz_$t.log" 2>&1; then
    echo "fuzz_$t: $(grep -E '^stat::number_of_executed_units' "$BUILD/fuzz_$t.log" | awk '{print $2}') runs in ${EACH}s, no finding"
  else
    echo "fuzz_$t: FINDING (log $BUILD/fuzz_$t.log)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$BUILD/fuzz_$t.log" | head -n 8
    return 1
  fi
}

echo "== $count fuzz targets, ${EACH}s each, $JOBS at a time"
status=0
pids=""
running=0
for t in $TARGETS; do
  run_one "$t" > "$BUILD/fuzz_$t.summary" 2>&1 &
  pids="$pids $!:$t"
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
for p in $pids; do
  pid="${p%%:*}"; t="${p#*:}"
  wait "$pid" || status=1
  cat "$BUILD/fuzz_$t.summary"
done
exit $status
