#!/bin/sh
# Builds the web version into build/web/site (index.html, fenlow.js, fenlow.wasm,
# fenlow.data and their .gz twins): the dependency cache first (tools/web/deps.sh, kept
# between runs), then the game from the same sources as the desktop build.
set -e
cd "$(dirname "$0")/../.."
./tools/web/deps.sh >&2
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
CACHE="${FENLOW_WEB_CACHE:-$HOME/.cache/fenlow-web}"
# Debian's emscripten finds its JavaScript optimiser's modules here.
export NODE_PATH=/usr/share/nodejs
# Its tools run once per file under Debian's own interpreter (see tools/web/deps.sh).
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
mkdir -p build/web
LOG=build/web/build.log
LAUNCH=""
command -v ccache >/dev/null 2>&1 && LAUNCH="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
# Warnings are errors here as in the desktop presets.
# shellcheck disable=SC2086
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DFENLOW_WERROR=ON -DFENLOW_WEB_PREFIX="$CACHE/prefix" $LAUNCH \
  >"$LOG" 2>&1 || { tail -n 40 "$LOG" >&2; exit 1; }
echo "Building the web version (log: $LOG)..." >&2
cmake --build build/web -j "$JOBS" --target fenlow >>"$LOG" 2>&1 || {
  echo "The web build failed; the last lines of $LOG:" >&2
  grep -m 20 -B2 -A6 'error' "$LOG" >&2 || tail -n 40 "$LOG" >&2
  exit 1
}
SITE=build/web/site
mkdir -p "$SITE"
sed 's|{{{ SCRIPT }}}|<script async src="fenlow.js"></script>|' web/shell.html >"$SITE/index.html"
for f in fenlow.js fenlow.wasm fenlow.data; do
  cp "build/web/$f" "$SITE/$f"
  gzip -9 -n -c "build/web/$f" >"$SITE/$f.gz"
done
gzip -9 -n -c "$SITE/index.html" >"$SITE/index.html.gz"
echo "$SITE"
