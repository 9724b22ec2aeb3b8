#!/usr/bin/env bash
# run_tests.sh -- run the built test suite, on a virtual display of its own when
# no display is set (windowed tests open a real raylib window on Mesa's software GL).
# Usage: scripts/run_tests.sh <build-dir> [extra ctest arguments]
set -uo pipefail
build=$1; shift
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi
export LIBGL_ALWAYS_SOFTWARE=1
# Serial: tests share the run folder and its __LOG.txt.
ctest --test-dir "$build" --output-on-failure "$@"
status=$?
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
exit $status
