#!/bin/sh
# ./play --web --bench: the hunt's frame rate in headless Chromium (WebGL2 through ANGLE on
# Mesa's llvmpipe) against the same hunt in the desktop build drawing offscreen on the same
# llvmpipe, as a ratio, and the load time to the first menu frame.
set -e
cd "$(dirname "$0")/../.."
FENLOW_WEB_GL=mesa ./tools/web/test.sh --bench
WEB=$(python3 -c 'import json;print(json.load(open("build/web/browser-test/result.json"))["fps"])')
GL=$(python3 -c 'import json;print(json.load(open("build/web/browser-test/result.json"))["renderer"])')
LOAD=$(python3 -c 'import json;print(json.load(open("build/web/browser-test/result.json"))["loadSeconds"])')
./tools/deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target fenlow >/dev/null
# Every frame drawn offscreen at 1280x720 (a screenshot run otherwise draws only the one it
# saves); two runs of different lengths, so start-up and loading drop out of the rate.
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
desktop_run() { # frames -> seconds of wall time on standard output
  start=$(date +%s.%N)
  ./build/release/fenlow --headless --data-dir "$DATA/$1" --scene fenlow --area 0 --level 0 --frames "$1" \
    --screenshot "$DATA/$1.png" --draw-every-frame --width 1280 --height 720 --report "$DATA/$1.json" >/dev/null 2>&1
  end=$(date +%s.%N)
  drawn=$(python3 -c 'import json,sys;print(json.load(open(sys.argv[1])).get("render",{}).get("framesDrawn",0))' "$DATA/$1.json")
  [ "$drawn" = "$1" ] || { echo "the desktop run drew $drawn of $1 frames" >&2; exit 1; }
  python3 -c 'import sys;print(float(sys.argv[2]) - float(sys.argv[1]))' "$start" "$end"
}
SHORT=120
LONG=600
T_SHORT=$(desktop_run $SHORT)
T_LONG=$(desktop_run $LONG)
echo "browser renderer: $GL"
python3 - "$WEB" "$SHORT" "$T_SHORT" "$LONG" "$T_LONG" "$LOAD" <<'PY'
import sys
web, short, t_short, long_, t_long, load = (float(a) for a in sys.argv[1:])
desktop = (long_ - short) / (t_long - t_short)
print(f"hunt at 1280x720: browser {web:.1f} frames/s, desktop {desktop:.1f} frames/s "
      f"(offscreen, every frame drawn: {short:.0f} frames in {t_short:.1f} s, {long_:.0f} in {t_long:.1f} s)")
print(f"browser / desktop frame rate: {web / desktop:.3f}")
print(f"load to the first menu frame in the browser: {load:.1f} s")
PY
