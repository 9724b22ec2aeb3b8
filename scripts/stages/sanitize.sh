#!/usr/bin/env bash
# sanitize.sh -- test stage: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), with a 300-turn soak; the allocation count is left out (it replaces malloc).
# The end-to-end games run once each: the screen-fit round on one screen (1366x768: a window
# scaled down, resized and made fullscreen) and not again at the other sizes, and the games
# with no audio device as the windowed tests play them, not again from outside. Those repeats
# run the same code with other numbers; the normal stage plays every one of them. So does the
# stopped runner's test: it checks the test scripts, which are the same in both builds.
# Usage: sanitize.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/tether.sh"   # ends with test.sh, and so does what it runs
case $1 in
  build)
    ZORVANTIS_CMAKE_ARGS="-DZV_SANITIZE=ON -DZV_DATA=OFF" "$root/scripts/setup.sh" "$root/build-asan" || exit 1
    # The data is the normal build's: generated once, linked here.
    for d in gfx shaders sfx; do ln -sfn "$root/build/run/$d" "$root/build-asan/run/$d"; done ;;
  test)
    # Frames are slow under the sanitizers: the e2e player holds each press longer.
    ZV_SOAK_TURNS=300 ZV_E2E_HOLD=0.6 ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      "$root/scripts/run_tests.sh" "$root/build-asan" \
      -E '^(E2E[.]ScreenFit[.](1920x1080|2560x1440|1280x1024)|NoAudio[.]E2E[.].*|E2E[.]StoppedRunnerLeavesNothing)$' ;;
esac
