#!/usr/bin/env bash
# run_tests.sh -- run the built test suite, tests side by side, on a virtual display of its own
# when no display is set (windowed tests open a real raylib window on Mesa's software GL; the
# end-to-end tests start displays of their own, see tests/isolate.sh).
# Usage: scripts/run_tests.sh <build-dir> [--fast] [extra ctest arguments]
#   --fast         the fast lane: unit tests and the quick windowed ones (labels unit|window, not slow)
#   ZV_TEST_JOBS   tests run at once (default: the number of cores)
set -uo pipefail
build=$1; shift
args=()
for a in "$@"; do
  if [ "$a" = --fast ]; then args+=(-L '^(unit|window)$' -LE '^slow$'); else args+=("$a"); fi
done
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  fd_file=$(mktemp)
  # -displayfd: Xvfb takes a free display number itself, however many suites run at once.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$fd_file")
  rm -f "$fd_file"
fi
export LIBGL_ALWAYS_SOFTWARE=1
# Each test runs in a folder of its own (build/test-runs/<test>/), so they may run side by side.
ctest --test-dir "$build" --output-on-failure -j "${ZV_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}" "${args[@]}"
status=$?
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
exit $status
