#!/bin/sh
# ./test --web [--bench]: builds the web version, serves it on a free local port and runs
# the browser test (tools/web/browser-test) in headless Chromium. puppeteer-core comes
# from npm at the version the committed lock file names, installed once into the cache.
set -e
cd "$(dirname "$0")/../.."
CACHE="${FENLOW_WEB_CACHE:-$HOME/.cache/fenlow-web}"
./tools/web/build.sh >/dev/null
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: npm" >&2
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q npm >/dev/null
fi
NODE_DIR="$CACHE/browser-test"
mkdir -p "$NODE_DIR"
if ! cmp -s tools/web/browser-test/package-lock.json "$NODE_DIR/package-lock.json" || [ ! -d "$NODE_DIR/node_modules" ]; then
  echo "Installing puppeteer-core into $NODE_DIR..." >&2
  cp tools/web/browser-test/package.json tools/web/browser-test/package-lock.json "$NODE_DIR/"
  (cd "$NODE_DIR" && npm ci --ignore-scripts --no-audit --no-fund >npm.log 2>&1) || { cat "$NODE_DIR/npm.log" >&2; exit 1; }
fi
cp tools/web/browser-test/fenlow-web-test.mjs "$NODE_DIR/"
OUT=build/web/browser-test
rm -rf "$OUT"
mkdir -p "$OUT"
PORTFILE="$OUT/port"
python3 tools/web/serve.py --port 0 --print-port-file "$PORTFILE" >"$OUT/server.log" 2>&1 &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true' EXIT INT TERM
i=0
while [ ! -s "$PORTFILE" ]; do
  i=$((i + 1))
  [ "$i" -gt 100 ] && { echo "The local server did not start:" >&2; cat "$OUT/server.log" >&2; exit 1; }
  sleep 0.1
done
PORT=$(cat "$PORTFILE")
node "$NODE_DIR/fenlow-web-test.mjs" "http://127.0.0.1:$PORT/" "$OUT" "$@"
