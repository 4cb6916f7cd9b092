#!/bin/sh
# Soak: the autoplay hunter plays for HOURS of game time, under the address and
# undefined-behaviour sanitizers and under the release build, while resident
# memory is sampled. Fails on a sanitizer report, an error in the log, a crash or a
# non-zero exit, or memory that grows after warm-up by more than the bound.
#   tools/soak.sh HOURS [BUILDS]      (BUILDS default "asan release")
# The headless loop is not held to the clock: game time runs as fast as the machine allows
# (about 80 times real time in the release build, some 10 in the sanitizer one); the game
# sets its own time scale at each level, so none is forced.
# Settings from outside: SEED (default 1), SKILL (0.6),
# SAMPLE (seconds between memory samples, 2), BOUND_MB (growth allowed after warm-up, 48;
# the sanitizer build gets twice that for its quarantine), JOBS (build jobs, 4).
set -eu
cd "$(dirname "$0")/.."
HOURS="${1:?usage: tools/soak.sh HOURS [BUILDS]}"
BUILDS="${2:-asan release}"
SEED="${SEED:-1}"
SKILL="${SKILL:-0.6}"
SAMPLE="${SAMPLE:-2}"
BOUND_MB="${BOUND_MB:-48}"
JOBS="${JOBS:-4}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# Game time stands still while an advert shows, so the run is given a little more than
# the hours asked for; the check below holds it to them.
RUN_SECONDS="$(awk -v h="$HOURS" 'BEGIN { printf "%.3f", h * 3600 * 1.06 }')"
status=0
for build in $BUILDS; do
  echo "== soak $build: $HOURS h of game time"
  cmake --preset "$build" >/dev/null
  cmake --build --preset "$build" -j "$JOBS" --target fenlow >/dev/null
  out="build/$build/soak"
  rm -rf "$out"
  mkdir -p "$out/data"
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:quarantine_size_mb=32" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "./build/$build/fenlow" --headless --autoplay --autoplay-skill "$SKILL" --seed "$SEED" --seconds "$RUN_SECONDS" \
      --data-dir "$out/data" --log "$out/game.log" --report "$out/report.json" \
      >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  start="$(date +%s)"
  : >"$out/memory.txt"
  # Samples: real seconds since start, resident kB, scene loads so far.
  while kill -0 "$pid" 2>/dev/null; do
    rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)"
    loads="$(grep -c 'Scene loaded:' "$out/game.log" 2>/dev/null || true)"
    [ -n "$rss" ] && echo "$(( $(date +%s) - start )) $rss ${loads:-0}" >>"$out/memory.txt"
    sleep "$SAMPLE"
  done
  code=0
  wait "$pid" || code=$?
  bound=$BOUND_MB
  [ "$build" = asan ] && bound=$((BOUND_MB * 2))
  if ! python3 - "$out" "$code" "$bound" "$build" "$HOURS" <<'PY'
import json, re, sys
out, code, bound_mb, build, hours = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4], float(sys.argv[5])
fail = []
if code != 0:
    fail.append("exit code %d" % code)
err = open(out + "/stderr.txt", errors="replace").read()
if re.search(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer", err):
    fail.append("sanitizer report (see %s/stderr.txt)" % out)
log = open(out + "/game.log", errors="replace").read().splitlines()
errors = [l for l in log if "[error]" in l]
if errors:
    fail.append("%d error log lines, first: %s" % (len(errors), errors[0]))
samples = [tuple(int(x) for x in l.split()) for l in open(out + "/memory.txt") if len(l.split()) == 3]
report = {}
try:
    report = json.load(open(out + "/report.json"))
except Exception:
    fail.append("no report")
a = report.get("autoplay") or {}
if report and report.get("time", 0) < hours * 3600:
    fail.append("only %.0f s of game time, %.0f asked for" % (report.get("time", 0), hours * 3600))
print("game time %.0f s, frames %s, real time %s s, levels %s (won %s, lost %s), shots %s, hits %s, accuracy %.3f" % (
    report.get("time", 0), report.get("frames"), samples[-1][0] if samples else "?", a.get("levelsPlayed"),
    a.get("levelsWon"), a.get("levelsLost"), a.get("shots"), a.get("hits"), a.get("accuracy", 0)))
if len(samples) >= 4:
    # Warm-up: the first fifth of the run (at least the first two samples).
    warm = samples[max(1, len(samples) // 5)]
    peak_after = max(s[1] for s in samples[samples.index(warm):])
    last = samples[-1]
    growth = (peak_after - warm[1]) / 1024.0
    loads = last[2] - warm[2]
    per_load = (last[1] - warm[1]) / loads if loads > 0 else 0.0
    print("resident memory: %d samples, first %.1f MB, after warm-up %.1f MB, peak after warm-up %.1f MB, last %.1f MB"
          % (len(samples), samples[0][1] / 1024.0, warm[1] / 1024.0, peak_after / 1024.0, last[1] / 1024.0))
    print("growth after warm-up %.2f MB (bound %.0f MB); scene loads %d in all, %d after warm-up; %.1f kB per scene load"
          % (growth, bound_mb, last[2], loads, per_load))
    if growth > bound_mb:
        fail.append("memory grew %.2f MB after warm-up, bound %.0f MB" % (growth, bound_mb))
else:
    print("resident memory: %d samples (run too short to judge growth)" % len(samples))
for f in fail:
    print("FAIL %s: %s" % (build, f))
sys.exit(1 if fail else 0)
PY
  then
    status=1
  else
    echo "soak $build passed"
  fi
done
exit $status
