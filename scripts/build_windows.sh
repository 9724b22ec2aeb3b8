#!/usr/bin/env bash
# build_windows.sh -- the Windows build, cross-compiled on this Debian machine:
# raylib 4.5 for Windows (once, into .deps/raylib-win64-install) and the game
# as one static zorvantis.exe in <win-build>/run/, beside the data the native
# asset tools made, packed as <win-build>/zorvantis-<version>-windows-x64.zip.
#
# Needs the native build (scripts/setup.sh) first: the asset tools run there.
# Usage: scripts/build_windows.sh [win-build-dir] [native-build-dir]
#        (defaults: build-win64, build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-win64}
host=${2:-$root/build}
deps=$root/.deps
toolchain=$root/cmake/toolchain-mingw64.cmake

[ -d "$host/run/gfx" ] || { echo "build_windows: no native build in $host (run scripts/setup.sh)" >&2; exit 1; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "build_windows: MinGW-w64 missing (scripts/setup.sh installs it)" >&2; exit 1; }

export CARGO_HOME=$deps/cargo
raysrc=$(ls -d "$CARGO_HOME"/registry/src/*/rust-raylib-0.45.11/raylib | head -n 1)
rayinst=$deps/raylib-win64-install
if [ ! -f "$rayinst/lib/libraylib.a" ]; then
  echo "build_windows: building raylib 4.5 for Windows (once)"
  cmake -S "$raysrc" -B "$deps/raylib-win64-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop \
    -DOPENGL_VERSION=3.3 -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$rayinst" >/dev/null
  cmake --build "$deps/raylib-win64-build" -j 2 >/dev/null
  cmake --install "$deps/raylib-win64-build" >/dev/null
fi

# The asset tools and the GoogleTest suite belong to the native build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_DATA=OFF -DZV_TESTS=OFF -DZV_HOST_BUILD="$host" >/dev/null
cmake --build "$build" -j 2
zip=$build/zorvantis-$(cat "$build/version.txt")-windows-x64.zip
echo "build_windows: $zip ($(stat -c %s "$zip") bytes)"
