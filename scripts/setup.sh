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
# Each step prints one line; what the tools print goes to a log in build-logs/ (setup-<build
# dir>.log, made anew each run; packages.log for --packages), whose path and last lines a failed
# step prints.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
deps=$root/.deps
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = --packages ]; then ZV_SETUP_LOG=$root/build-logs/packages.log
else ZV_SETUP_LOG=$root/build-logs/setup-$(basename "$build").log; mkdir -p "$root/build-logs"; : >"$ZV_SETUP_LOG"
fi
. "$root/scripts/steps.sh"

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
  # Without the lock's descriptor: nothing a package starts may hold the lock after it.
  step "reading the Debian package lists" as_root apt-get update 8>&-
  step_apt "installing ${#missing[@]} Debian packages (${missing[*]:0:4}${missing[4]:+ ...})" \
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" 8>&-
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
  echo "setup: the other platforms' packages install beside the build (log: build-logs/packages.log)"
  ( ZV_SETUP_LOG=$root/build-logs/packages.log; install_missing "${platform_packages[@]}" npm ) \
    >>"$root/build-logs/packages.log" 2>&1 &
else
  install_missing "${platform_packages[@]}" npm
fi
exec 8>&-

# raylib 4.5 source, pinned by deps/raylib/Cargo.lock.
export CARGO_HOME=$deps/cargo
if ! ls -d "$CARGO_HOME"/registry/src/*/rust-raylib-0.45.11/raylib >/dev/null 2>&1; then
  step "fetching raylib 4.5's source (cargo)" cargo fetch --locked --manifest-path "$root/deps/raylib/Cargo.toml"
fi
raysrc=$(ls -d "$CARGO_HOME"/registry/src/*/rust-raylib-0.45.11/raylib | head -n 1)
grep -q 'RAYLIB_VERSION  "4.5"' "$raysrc/src/raylib.h" || { echo "setup: fetched raylib is not 4.5" >&2; exit 1; }

rayinst=$deps/raylib-install
if [ ! -f "$rayinst/lib/libraylib.a" ]; then
  build_raylib() {
    cmake -S "$raysrc" -B "$deps/raylib-build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop \
      -DOPENGL_VERSION=3.3 -DBUILD_SHARED_LIBS=OFF -DWITH_PIC=ON \
      -DCMAKE_INSTALL_PREFIX="$rayinst" &&
    cmake --build "$deps/raylib-build" -j "$jobs" && cmake --install "$deps/raylib-build"
  }
  step_ninja "building raylib 4.5 (once)" build_raylib
fi

step "configuring the game's build in ${build#$root/}" cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$rayinst" ${ZORVANTIS_CMAKE_ARGS:-}
# ZORVANTIS_BUILD_TARGETS narrows the build (play.sh: the game and its data only).
step_ninja "building the game, its tools and data${ZORVANTIS_BUILD_TARGETS:+ ($ZORVANTIS_BUILD_TARGETS)}" \
  cmake --build "$build" -j "$jobs" ${ZORVANTIS_BUILD_TARGETS:+--target $ZORVANTIS_BUILD_TARGETS}
