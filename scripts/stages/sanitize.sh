#!/usr/bin/env bash
# sanitize.sh -- test stage: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), with a 300-turn soak; the allocation count is left out (it replaces malloc).
# Usage: sanitize.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
case $1 in
  build)
    ZORVANTIS_CMAKE_ARGS="-DZV_SANITIZE=ON -DZV_DATA=OFF" "$root/scripts/setup.sh" "$root/build-asan" || exit 1
    # The data is the normal build's: generated once, linked here.
    for d in gfx shaders sfx; do ln -sfn "$root/build/run/$d" "$root/build-asan/run/$d"; done ;;
  test)
    # Frames are slow under the sanitizers: the e2e player holds each press longer.
    ZV_SOAK_TURNS=300 ZV_E2E_HOLD=0.6 ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      "$root/scripts/run_tests.sh" "$root/build-asan" ;;
esac
