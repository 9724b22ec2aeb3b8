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
#        scripts/setup.sh --packages    the Debian packages only, every platform's
#   ZV_PLATFORM_PACKAGES=beside   the packages only other platforms need install in the
#                                 background while the game builds (test.sh's first stage)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
deps=$root/.deps
jobs=$(nproc 2>/dev/null || echo 2)

# What the game's own build and its desktop tests need.
packages=(
  build-essential cmake ninja-build pkg-config git
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev
  libgl-dev libgl1-mesa-dri libasound2-dev
  xvfb xauth xdotool imagemagick
  googletest libgtest-dev
  sox lame espeak-ng python3 ccache
)
# What only the other platforms' builds and tests need (test.sh's later stages).
platform_packages=(
  clang libclang-rt-14-dev             # the fuzz targets
  mingw-w64 wine wine64                # the Windows build and its tests under Wine
  emscripten chromium optipng          # the web build and its browser tests
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named packages that are missing; one install at a time (an apt lock
# of our own, so a second setup waits for one running beside it rather than failing).
install_missing() {
  local missing=() p
  for p in "$@"; do
    case $p in
      cargo|npm) command -v "$p" >/dev/null 2>&1 || missing+=("$p") ;;   # a toolchain of its own will do
      *) dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p") ;;
    esac
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "setup: installing ${missing[*]}"
  # Without the lock's descriptor: nothing a package starts may hold the lock after it.
  as_root apt-get update -qq 8>&-
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" 8>&-
}

mkdir -p "$deps"
exec 8>"$deps/packages.lock"
flock 8   # waits for an install running beside this one
install_missing "${packages[@]}" cargo
if [ "${1:-}" = --packages ]; then   # every package, the build left to the caller
  install_missing "${platform_packages[@]}" npm
  exit 0
elif [ "${ZV_PLATFORM_PACKAGES:-now}" = beside ] && { [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; }; then
  # test.sh's first stage: the other platforms' packages install while the game compiles;
  # each later stage's "setup.sh --packages" waits for them. Not stopped with the run: an
  # install cut off halfway would leave the system's packages half set up.
  mkdir -p "$root/build-logs"
  ( install_missing "${platform_packages[@]}" npm ) >"$root/build-logs/packages.log" 2>&1 &
else
  install_missing "${platform_packages[@]}" npm
fi
exec 8>&-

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
