#!/bin/sh
# Builds what the web version links against, once, into a cache outside the checkout:
# SDL2, Bullet and SQLite from Debian's source packages compiled with emscripten, and the
# header-only libraries copied from the Debian headers into one include folder (never
# /usr/include itself, which would shadow emscripten's own C library).
# The cache is $FENLOW_WEB_CACHE (default ~/.cache/fenlow-web); a finished step is kept.
set -e
CACHE="${FENLOW_WEB_CACHE:-$HOME/.cache/fenlow-web}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
PREFIX="$CACHE/prefix"
SRC="$CACHE/src"
mkdir -p "$CACHE" "$PREFIX/include" "$PREFIX/lib" "$SRC"
export NODE_PATH=/usr/share/nodejs
# emscripten's tools are Python scripts run once per file: Debian's own interpreter starts
# them without a version manager's shim in the way.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
apt_install() {
  missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
}
# tcl: SQLite's build makes its one-file source with tclsh.
apt_install emscripten dpkg-dev chromium libspdlog-dev libfmt-dev nlohmann-json3-dev libglm-dev \
  libcli11-dev libstb-dev tcl

# Source packages need deb-src lines; the Debian sources file gets them when it has none.
fetch_source() { # package folder-glob
  ls -d "$SRC"/$2 >/dev/null 2>&1 && return 0
  if ! (cd "$SRC" && apt-get source -q "$1" >/dev/null 2>&1); then
    for f in /etc/apt/sources.list.d/debian.sources; do
      [ -f "$f" ] && ! grep -q 'deb-src' "$f" && $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    done
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
    (cd "$SRC" && apt-get source -q "$1" >/dev/null)
  fi
}

if [ ! -f "$PREFIX/.headers" ]; then
  for d in spdlog fmt nlohmann glm CLI stb; do
    rm -rf "${PREFIX:?}/include/$d"
    cp -r "/usr/include/$d" "$PREFIX/include/$d"
  done
  touch "$PREFIX/.headers"
fi

# The sources first, one after another (the first may add deb-src lines and update apt).
[ -f "$PREFIX/lib/libsqlite3.a" ] || fetch_source sqlite3 'sqlite3-3*/'
[ -f "$PREFIX/lib/libSDL2.a" ] || fetch_source libsdl2 'libsdl2-2*/'
[ -f "$PREFIX/lib/libBulletDynamics.a" ] || fetch_source bullet 'bullet-3*/'

build_sqlite() {
  dir=$(ls -d "$SRC"/sqlite3-3*/ | head -n 1)
  echo "Building SQLite for the web (log: $CACHE/sqlite.log)..."
  rm -rf "$CACHE/build-sqlite"
  mkdir -p "$CACHE/build-sqlite"
  # The native configure makes the one-file amalgamation; emscripten compiles it.
  (cd "$CACHE/build-sqlite" && "$dir/configure" --disable-tcl >"$CACHE/sqlite.log" 2>&1 &&
    make -j "$JOBS" sqlite3.c >>"$CACHE/sqlite.log" 2>&1 &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION >>"$CACHE/sqlite.log" 2>&1 &&
    emar rcs libsqlite3.a sqlite3.o)
  # The library last: its presence marks the step done.
  cp "$CACHE/build-sqlite/sqlite3.h" "$PREFIX/include/"
  cp "$CACHE/build-sqlite/libsqlite3.a" "$PREFIX/lib/"
}

build_sdl2() {
  dir=$(ls -d "$SRC"/libsdl2-2*/ | head -n 1)
  echo "Building SDL2 for the web (log: $CACHE/sdl2.log)..."
  # SDL's own configure runs hundreds of one-file checks, minutes under emcc; its
  # emscripten config header already knows the answers, so the sources are compiled
  # straight: the common parts and the emscripten, dummy and generic backends.
  out="$CACHE/build-sdl2"
  rm -rf "$out"
  mkdir -p "$out/obj"
  (cd "$dir/src" && {
    ls -- *.c
    for d in atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render sensor stdlib \
             thread timer video render/software render/opengles2 audio/emscripten audio/dummy audio/disk \
             video/emscripten video/dummy video/yuv2rgb joystick/emscripten joystick/virtual filesystem/emscripten \
             power/emscripten locale/emscripten misc/emscripten timer/unix thread/generic haptic/dummy sensor/dummy \
             loadso/dlopen; do
      ls "$d"/*.c
    done
  } >"$out/sources.txt")
  (cd "$dir/src" && xargs -P "$JOBS" -I{} sh -c \
    'emcc -O2 -w -I"$3/include" -c "$1" -o "$2/obj/$(echo "$1" | tr / _).o"' _ {} "$out" "$dir" \
    <"$out/sources.txt") >"$CACHE/sdl2.log" 2>&1 || { tail -n 30 "$CACHE/sdl2.log" >&2; exit 1; }
  mkdir -p "$PREFIX/include/SDL2"
  cp "$dir"/include/*.h "$PREFIX/include/SDL2/"
  emar rcs "$out/libSDL2.a" "$out"/obj/*.o
  cp "$out/libSDL2.a" "$PREFIX/lib/libSDL2.a"
}

build_bullet() {
  dir=$(ls -d "$SRC"/bullet-3*/ | head -n 1)
  echo "Building Bullet for the web (log: $CACHE/bullet.log)..."
  # Bullet ships one source file per library that includes all the others: three
  # compiler runs in place of a configure and some three hundred. Only the rigid-body
  # libraries the game links (no soft bodies, no Bullet3).
  out="$CACHE/build-bullet"
  rm -rf "$out"
  mkdir -p "$out"
  printf '%s\n' LinearMath BulletCollision BulletDynamics | xargs -P "$JOBS" -I{} sh -c \
    'em++ -O3 -DNDEBUG -w -I"$2/src" -c "$2/src/bt$1All.cpp" -o "$3/$1.o" && emar rcs "$3/lib$1.a" "$3/$1.o"' \
    _ {} "$dir" "$out" >"$CACHE/bullet.log" 2>&1 || { tail -n 30 "$CACHE/bullet.log" >&2; exit 1; }
  mkdir -p "$PREFIX/include/bullet"
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  cp "$out"/lib*.a "$PREFIX/lib/"
}

# SQLite's configure and its one big file each keep a single core busy: they run beside
# the other two, whose files fill the remaining cores.
sqlite=""
if [ ! -f "$PREFIX/lib/libsqlite3.a" ]; then
  build_sqlite &
  sqlite=$!
fi
[ -f "$PREFIX/lib/libSDL2.a" ] || build_sdl2
[ -f "$PREFIX/lib/libBulletDynamics.a" ] || build_bullet
if [ -n "$sqlite" ] && ! wait "$sqlite"; then
  echo "Building SQLite for the web failed; the last lines of $CACHE/sqlite.log:" >&2
  tail -n 30 "$CACHE/sqlite.log" >&2
  exit 1
fi
echo "Web dependencies ready in $PREFIX"
