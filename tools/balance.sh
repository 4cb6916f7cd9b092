#!/bin/sh
# The balance table: the autoplay hunter plays every area x gun x level at three skills
# and prints the win rate and the median time left on the clock of the levels it won.
#   tools/balance.sh [TRIES] [SKILLS...]    (default: 3 tries, skills 0.3 0.6 0.9)
# FENLOW (the executable, default build/release/fenlow, built when missing), JOBS
# (parallel runs, default 4) and LEVELS (the levels played, numbered from 1 as on the menu;
# default all ten: LEVELS="1 8 9 10" TRIES 20 firms up the cells that matter most) can be
# set from outside.
set -eu
cd "$(dirname "$0")/.."
TRIES="${1:-3}"
[ $# -gt 0 ] && shift
SKILLS="${*:-0.3 0.6 0.9}"
FENLOW="${FENLOW:-build/release/fenlow}"
JOBS="${JOBS:-4}"
LEVELS="${LEVELS:-1 2 3 4 5 6 7 8 9 10}"
if [ ! -x "$FENLOW" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$JOBS" --target fenlow >/dev/null
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One run per cell: the hunt starts straight in the level and the hunter replays it.
for skill in $SKILLS; do
  for area in 0 1 2; do
    for gun in 0 1 2; do
      for level in $LEVELS; do
        echo "$skill $area $gun $((level - 1))"
      done
    done
  done
done | xargs -P "$JOBS" -n 4 sh -c '
  work="$0" fenlow="$1" tries="$2" skill="$3" area="$4" gun="$5" level="$6"
  cell="$work/$skill-$area-$gun-$level"
  mkdir -p "$cell.data"
  "$fenlow" --headless --autoplay --autoplay-skill "$skill" --scene fenlow --area "$area" --gun "$gun" \
      --level "$level" --levels "$tries" --seed 11 --data-dir "$cell.data" --report "$cell.json" >/dev/null 2>&1 \
    || echo "run failed: $skill $area $gun $level" >&2
  rm -rf "$cell.data"
' "$work" "$FENLOW" "$TRIES" || true
python3 - "$work" "$LEVELS" $SKILLS <<'PY'
import json, os, statistics, sys
work, levels_played, skills = sys.argv[1], [int(n) - 1 for n in sys.argv[2].split()], sys.argv[3:]
areas = ["HomeLake", "ReedMarsh", "WillowPond"]
guns = ["Shotgun", "Rifle", "Double barrel"]
print("| area | gun | level | " + " | ".join("skill %s win / time left" % s for s in skills) + " |")
print("|---|---|---|" + "---|" * len(skills))
for a in range(3):
    for g in range(3):
        for l in levels_played:
            cells = []
            for s in skills:
                path = os.path.join(work, "%s-%d-%d-%d.json" % (s, a, g, l))
                try:
                    levels = json.load(open(path))["autoplay"]["levels"]
                except Exception:
                    cells.append("failed")
                    continue
                won = [r for r in levels if r["result"] == "win"]
                rate = len(won) / len(levels) if levels else 0.0
                left = statistics.median(r["timeLeft"] for r in won) if won else 0.0
                cells.append("%3.0f%% / %5.1f s" % (100 * rate, left))
            print("| %s | %s | %d | %s |" % (areas[a], guns[g], l + 1, " | ".join(cells)))
PY
