#!/bin/sh
# Installs the Debian packages the build needs, only those that are missing.
set -e
PKGS="cmake make g++ clang libclang-rt-14-dev pkg-config libsdl2-dev libbullet-dev libglm-dev \
nlohmann-json3-dev libsqlite3-dev libspdlog-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev \
libstb-dev sqlite3 fonts-dejavu-core libgl-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
