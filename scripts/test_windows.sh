#!/usr/bin/env bash
# test_windows.sh -- build the Windows executable and zip (scripts/build_windows.sh)
# and run the tests labelled windows: the zip's contents, and the real
# zorvantis.exe played under Wine, each test on a virtual display of its own.
# Ends with CTest's summary line.
# Usage: scripts/test_windows.sh [native-build-dir] [win-build-dir]   (defaults: build, build-win64)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=${1:-$root/build}
build=${2:-$root/build-win64}

"$root/scripts/build_windows.sh" "$build" "$host" || { echo "the Windows build failed"; exit 1; }
ctest --test-dir "$build" --output-on-failure -L windows
