#!/usr/bin/env bash
# run_tests.sh -- run the built test suite, tests side by side, on a virtual display of its own
# when no display is set (windowed tests open a real raylib window on Mesa's software GL; the
# end-to-end tests start displays of their own, see tests/isolate.sh).
# Usage: scripts/run_tests.sh <build-dir> [--fast] [extra ctest arguments]
#   --fast         the fast lane: unit tests and the quick windowed ones (labels unit|window, not slow)
#   ZV_TEST_JOBS   tests run at once (default: the number of cores)
#   ZV_TEST_TRIES  runs a failing test gets (default 2): an end-to-end test that fails and then
#                  passes counts as passed, and is named at the end as flaky, its first output kept
#                  above; a unit or window test that does so fails the run (scripts/flaky_tests.sh)
# The end-to-end scripts send each action once and fail when its effect does not come; the one
# thing they start again is a game whose window the virtual display refused, written to
# retries.txt in the test's own folder and listed at the end ("retried: <test>: <what>").
# Stopped by any signal, it takes the tests with it: CTest and the display end with this script
# (parent-death signals), each test's isolate.sh with CTest, and each test with its isolate.sh.
set -uo pipefail
. "$(dirname "$0")/../tests/tether.sh"
trap 'exit 143' TERM; trap 'exit 130' INT
build=$1; shift
args=()
for a in "$@"; do
  if [ "$a" = --fast ]; then args+=(-L '^(unit|window)$' -LE '^slow$'); else args+=("$a"); fi
done
. "$(dirname "$0")/../tests/display.sh"
if [ -z "${DISPLAY:-}" ]; then
  start_display 1280x1024x24 "$build/xvfb.log" "$build/display.txt" || exit 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
# Each test runs in a folder of its own (build/test-runs/<test>/), so they may run side by side.
out=$(mktemp)
since=$(mktemp)   # the retries written after this file are this run's
# In the background, waited for: a signal to this script is answered at once.
exec 3> >(tee "$out"); tee_pid=$!
setpriv --pdeathsig TERM -- ctest --test-dir "$build" --output-on-failure -j "${ZV_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
  --repeat "until-pass:${ZV_TEST_TRIES:-2}" "${args[@]}" >&3 2>&1 &
wait $!; status=$?
exec 3>&-; wait "$tee_pid"
"$(dirname "$0")/flaky_tests.sh" "$out" "$build" || status=1
find "$build/test-runs" -name retries.txt -newer "$since" 2>/dev/null | sort | while read -r f; do
  sed "s|^|retried: $(basename "$(dirname "$f")"): |" "$f"
done
rm -f "$out" "$since"
stop_display
exit $status
