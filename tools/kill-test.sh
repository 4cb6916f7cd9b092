#!/usr/bin/env bash
# Progress kill test of the whole game: runs the scripted win flow (menu, hunt, three kills,
# back to the menu) as a real headless run N times, SIGKILLs each at a random moment, and
# checks the stored settings it leaves: they pass SQLite's integrity check and hold a whole
# state, the one before some kill or after it (coins are 100 per kill counted, the next
# level is unlocked exactly when the winning kill's coins are there).
#   tools/kill-test.sh N [FENLOW] [PARALLEL]   (FENLOW default build/default/fenlow)
# Prints the number of inconsistent states and exits non-zero when there is any.
set -u
cd "$(dirname "$0")/.."
N="${1:?usage: tools/kill-test.sh N [FENLOW] [PARALLEL]}"
FENLOW="${2:-build/default/fenlow}"
PARALLEL="${3:-2}"
SCRIPT=tests/app/data/win_flow.jsonl
ARGS=(--headless --seconds 19 --dt 0.0333333 --script "$SCRIPT")
command -v sqlite3 >/dev/null || { echo "kill-test: sqlite3 (the command-line shell) is needed"; exit 2; }
[ -x "$FENLOW" ] || { echo "kill-test: no game binary at $FENLOW"; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/fenlow-kill-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# One whole run first: its length spreads the kills over the run, and its end state must
# be the won one.
start_ms=$(date +%s%3N)
"$FENLOW" "${ARGS[@]}" --data-dir "$WORK/whole" --log "$WORK/whole.log" >/dev/null 2>&1
took_ms=$(( $(date +%s%3N) - start_ms ))
# The hunt's stretch of the run (from its scene load to the menu's), where the kills write.
stamp_ms() { date -d "$(sed -n "s/^\[\([^]]*\)\] \[info\] Scene loaded: $1\$/\1/p" "$WORK/whole.log" | sed -n "${2}p")" +%s%3N; }
hunt_from=$(( $(stamp_ms fenlow 1) - start_ms ))
hunt_to=$(( $(stamp_ms MainManue 2) - start_ms ))
# The winning kill, where the unlock and the last coins are written.
win_at=$(( $(date -d "$(sed -n 's/^\[\([^]]*\)\] \[info\] Level won.*/\1/p' "$WORK/whole.log" | head -n 1)" +%s%3N) - start_ms ))
whole=$(sqlite3 "$WORK/whole/settings.db" "SELECT key || '=' || value FROM settings WHERE key IN ('Coins','Level1') ORDER BY key" | tr '\n' ' ')
if [ "$whole" != "Coins=300 Level1=1 " ]; then
  echo "kill-test: the uninterrupted win flow ended with '$whole', not 'Coins=300 Level1=1'"
  exit 1
fi

# Classifies one killed run's folder: prints "ok STATE" or "bad REASON".
check() {
  local db="$1/settings.db"
  [ -e "$db" ] || { echo "ok none"; return; }
  # Killed while the store was being created: an empty database is the state before any write.
  [ -n "$(sqlite3 "$db" "SELECT name FROM sqlite_schema WHERE name = 'settings'" 2>/dev/null)" ] || { echo "ok none"; return; }
  local integrity
  integrity=$(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)
  [ "$integrity" = "ok" ] || { echo "bad integrity: $integrity"; return; }
  local coins level1
  coins=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'Coins'")
  level1=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'Level1'")
  coins="${coins:-0}"
  case "$coins" in 0 | 100 | 200 | 300) ;; *) echo "bad coins=$coins"; return ;; esac
  if [ -n "$level1" ] && [ "$coins" != 300 ]; then echo "bad Level1 unlocked with coins=$coins"; return; fi
  if [ -z "$level1" ] && [ "$coins" = 300 ]; then echo "bad coins=300 without Level1"; return; fi
  echo "ok coins=$coins${level1:+ unlocked}"
}

# Sleeps for a number of microseconds.
sleep_us() { sleep "$(printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000)))"; }

round() {
  local i="$1" dir="$WORK/r$1"
  mkdir -p "$dir"
  # A third of the rounds each: uniform over the run and a little past it; within the hunt;
  # within 20 ms around the winning kill. The last two count from the moment this run's own
  # log shows the hunt loaded, so a slower machine still kills them where they aim.
  local r=$(( RANDOM * 32768 + RANDOM )) at_us
  "$FENLOW" "${ARGS[@]}" --data-dir "$dir" --log "$dir.log" >/dev/null 2>&1 &
  local pid=$!
  case $(( i % 3 )) in
    0) sleep_us $(( r % (took_ms * 1200 + 1) )) ;;
    *)
      local waited=0
      until grep -q "Scene loaded: fenlow" "$dir.log" 2>/dev/null || [ $waited -ge 5000 ]; do
        sleep 0.001
        waited=$((waited + 1))
      done
      if (( i % 3 == 1 )); then
        at_us=$(( r % ((hunt_to - hunt_from) * 1000 + 1) ))
      else
        at_us=$(( (win_at - hunt_from > 10 ? win_at - hunt_from - 10 : 0) * 1000 + r % 20001 ))
      fi
      sleep_us "$at_us"
      ;;
  esac
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$i $(check "$dir")"
  rm -rf "$dir" "$dir.log"
}

export -f check round sleep_us
export WORK FENLOW took_ms hunt_from hunt_to win_at
results="$WORK/results"
for ((i = 1; i <= N; i++)); do
  round "$i" >>"$results" &
  while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do wait -n; done
done
wait

bad=$(grep -c ' bad' "$results" || true)
echo "kill-test: $N kills of a ${took_ms} ms win flow (hunt ${hunt_from}-${hunt_to} ms, win at ${win_at} ms); states: $(awk '{ $1 = ""; print }' "$results" | sort | uniq -c | tr -s ' ' | tr '\n' ';')"
echo "kill-test: $bad inconsistent states"
grep ' bad' "$results" | head -n 5
[ "$bad" -eq 0 ]
