#!/usr/bin/env bash
# windows.sh -- test stage: the Windows build cross-compiled with MinGW-w64 (build-win64/, its
# zip beside it), then its tests: the zip's contents and zorvantis.exe played under Wine.
# Needs the normal stage's build (the data and the e2e tools are native).
# Usage: windows.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
case $1 in
  build) "$root/scripts/build_windows.sh" "$root/build-win64" "$root/build" ;;
  test)
    out=$(mktemp)
    ctest --test-dir "$root/build-win64" --output-on-failure -j "${ZV_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
      --repeat "until-pass:${ZV_TEST_TRIES:-2}" -L '^windows$' 2>&1 | tee "$out"
    status=${PIPESTATUS[0]}
    "$root/scripts/flaky_tests.sh" "$out"; rm -f "$out"
    exit $status ;;
esac
