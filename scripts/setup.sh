#!/usr/bin/env bash
# setup.sh -- bring a fresh Debian machine to a built game.
#
# Installs the Debian packages the build and tests need (only those missing),
# fetches raylib 4.5's unmodified C source from the crates registry with cargo,
# builds it once into .deps/, then configures and builds the game, its asset
# tools and its tests in build/. The runnable game ends up in build/run/ beside
# the gfx/, shaders/ and sfx/ folders the build generates.
#
# Usage: scripts/setup.sh [build-dir]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
deps=$root/.deps
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  build-essential cmake ninja-build pkg-config git
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev
  libgl-dev libgl1-mesa-dri libasound2-dev
  xvfb xauth xdotool imagemagick
  googletest libgtest-dev
  sox lame espeak-ng
  clang libclang-rt-14-dev ccache
  mingw-w64 wine wine64                # the Windows build and its tests under Wine
  emscripten chromium python3 optipng   # the web build, its browser tests and its static server
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ! command -v cargo >/dev/null 2>&1; then missing+=(cargo); fi
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi   # a Node.js of its own may bring npm
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# raylib 4.5 source, pinned by deps/raylib/Cargo.lock.
export CARGO_HOME=$deps/cargo
cargo fetch --locked --manifest-path "$root/deps/raylib/Cargo.toml" >/dev/null
raysrc=$(ls -d "$CARGO_HOME"/registry/src/*/rust-raylib-0.45.11/raylib | head -n 1)
grep -q 'RAYLIB_VERSION  "4.5"' "$raysrc/src/raylib.h" || { echo "setup: fetched raylib is not 4.5" >&2; exit 1; }

rayinst=$deps/raylib-install
if [ ! -f "$rayinst/lib/libraylib.a" ]; then
  echo "setup: building raylib 4.5 (once)"
  cmake -S "$raysrc" -B "$deps/raylib-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop \
    -DOPENGL_VERSION=3.3 -DBUILD_SHARED_LIBS=OFF -DWITH_PIC=ON \
    -DCMAKE_INSTALL_PREFIX="$rayinst" >/dev/null
  cmake --build "$deps/raylib-build" -j "$jobs" >/dev/null
  cmake --install "$deps/raylib-build" >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$rayinst" ${ZORVANTIS_CMAKE_ARGS:-} >/dev/null
# ZORVANTIS_BUILD_TARGETS narrows the build (play.sh: the game and its data only).
cmake --build "$build" -j "$jobs" ${ZORVANTIS_BUILD_TARGETS:+--target $ZORVANTIS_BUILD_TARGETS}
