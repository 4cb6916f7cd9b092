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
apt_install emscripten dpkg-dev chromium libspdlog-dev libfmt-dev nlohmann-json3-dev libglm-dev \
  libcli11-dev libstb-dev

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

if [ ! -f "$PREFIX/lib/libSDL2.a" ]; then
  fetch_source libsdl2 'libsdl2-2*/'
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
fi

if [ ! -f "$PREFIX/lib/libBulletDynamics.a" ]; then
  fetch_source bullet 'bullet-3*/'
  dir=$(ls -d "$SRC"/bullet-3*/ | head -n 1)
  echo "Building Bullet for the web (log: $CACHE/bullet.log)..."
  rm -rf "$CACHE/build-bullet"

  emcmake cmake -S "$dir" -B "$CACHE/build-bullet" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DINSTALL_LIBS=ON -DUSE_GLUT=OFF >"$CACHE/bullet.log" 2>&1
  cmake --build "$CACHE/build-bullet" -j "$JOBS" --target BulletSoftBody BulletDynamics BulletCollision LinearMath \
    >>"$CACHE/bullet.log" 2>&1
  mkdir -p "$PREFIX/include/bullet"
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  find "$CACHE/build-bullet" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
fi

if [ ! -f "$PREFIX/lib/libsqlite3.a" ]; then
  fetch_source sqlite3 'sqlite3-3*/'
  dir=$(ls -d "$SRC"/sqlite3-3*/ | head -n 1)
  echo "Building SQLite for the web (log: $CACHE/sqlite.log)..."
  rm -rf "$CACHE/build-sqlite"
  mkdir -p "$CACHE/build-sqlite"
  # The native configure makes the one-file amalgamation; emscripten compiles it.
  (cd "$CACHE/build-sqlite" && "$dir/configure" --disable-tcl >"$CACHE/sqlite.log" 2>&1 &&
    make -j "$JOBS" sqlite3.c >>"$CACHE/sqlite.log" 2>&1 &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION >>"$CACHE/sqlite.log" 2>&1 &&
    emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o)
  cp "$CACHE/build-sqlite/sqlite3.h" "$PREFIX/include/"
fi
echo "Web dependencies ready in $PREFIX"
