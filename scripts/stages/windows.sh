#!/usr/bin/env bash
# windows.sh -- test stage: the Windows build cross-compiled with MinGW-w64 (build-win64/, its
# zip beside it), then its tests: the zip's contents and zorvantis.exe played under Wine.
# Needs the normal stage's build (the data and the e2e tools are native).
# Usage: windows.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/tether.sh"   # ends with test.sh, and so does what it runs
case $1 in
  build) "$root/scripts/setup.sh" --packages && "$root/scripts/build_windows.sh" "$root/build-win64" "$root/build" ;;
  # Each Wine test starts a display of its own (isolate.sh); the shared one run_tests.sh adds goes unused.
  test)  "$root/scripts/run_tests.sh" "$root/build-win64" -L '^windows$' ;;
esac
