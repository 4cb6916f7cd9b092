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
FRAMES=600
DATA=$(mktemp -d)
START=$(date +%s.%N)
./build/release/fenlow --headless --data-dir "$DATA" --scene fenlow --area 0 --level 0 --frames "$FRAMES" \
  --screenshot "$DATA/last.png" >/dev/null 2>&1
END=$(date +%s.%N)
rm -rf "$DATA"
echo "browser renderer: $GL"
python3 - "$WEB" "$FRAMES" "$START" "$END" "$LOAD" <<'PY'
import sys
web, frames, start, end, load = float(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
desktop = frames / (end - start)
print(f"hunt at 1280x720: browser {web:.1f} frames/s, desktop {desktop:.1f} frames/s (offscreen, {frames} frames)")
print(f"browser / desktop frame rate: {web / desktop:.3f}")
print(f"load to the first menu frame in the browser: {load:.1f} s")
PY
