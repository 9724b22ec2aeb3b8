#!/usr/bin/env bash
# isolate.sh -- run one test in a folder of its own, so that CTest can run tests side by side.
#
# Usage: tests/isolate.sh [--copy] [--display[=WxHxD]] [--] <command> [args...]
#
# Under CTest (ZV_RUN_DIR set, see tests/zv_test.cmake) the folder
# $ZV_TEST_RUNS/<ZV_TEST_NAME> is emptied and given
#   - links to the build's run folder: the executable and its gfx/, shaders/, sfx/
#     (with --copy: real copies, for a test that damages its data);
#   - a HOME of its own, and sound that goes nowhere at a sound card's pace (below);
# then the command runs there, so its __LOG.txt and any file it writes are its own.
# --display starts a virtual display for this test alone (default 1280x1024x24), for tests
# that move the real pointer or photograph the whole screen; other tests share the display
# scripts/run_tests.sh starts. The folder stays after the test, for whoever reads a failure.
#
# Sound, by ZV_SOUND:
#   paced (default)  ALSA is hidden from the test (an unloadable libasound first on the library
#                    path), so the audio library opens its own null device, which takes samples
#                    at a card's rate. ALSA's null plugin takes them as fast as they come, and its
#                    audio thread then mixes flat out, a good part of a core in every game.
#   alsa             ALSA's null plugin: the path a player's ALSA takes, and what programs that
#                    link ALSA themselves (a browser, Wine) need.
# ZV_ASOUNDRC, when set, is the ALSA configuration written to the HOME instead (implies alsa).
# Outside CTest (no ZV_RUN_DIR) and for GoogleTest's listing of its cases, the command simply runs.
#
# Whatever the test starts dies with it: the test runs in a process group of its own, which is
# ended (TERM, then KILL) when the test ends and when this script is stopped; this script ends
# with CTest however CTest is stopped (tether.sh), and its Xvfb with it.
set -u
. "$(dirname "$0")/tether.sh"
copy=0; screen=
while [ $# -gt 0 ]; do
  case $1 in
    --copy) copy=1; shift ;;
    --display) screen=1280x1024x24; shift ;;
    --display=*) screen=${1#--display=}; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: isolate.sh [--copy] [--display[=WxHxD]] <command> [args...]" >&2; exit 2; }
[ -n "${ZV_RUN_DIR:-}" ] || exec "$@"
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac

name=${ZV_TEST_NAME:-}
if [ -z "$name" ]; then   # a GoogleTest case run by itself is named by its filter
  for a in "$@"; do case $a in --gtest_filter=*) name=${a#--gtest_filter=} ;; esac; done
fi
name=${name:-$(basename "$1").$$}
dir=${ZV_TEST_RUNS:?}/${name//[^A-Za-z0-9._-]/_}
rm -rf "$dir"
mkdir -p "$dir/home"
if [ "${ZV_ASOUNDRC+set}" = set ]; then
  printf '%s\n' "$ZV_ASOUNDRC" >"$dir/home/.asoundrc"
else
  echo 'pcm.!default { type null }' >"$dir/home/.asoundrc"
  if [ "${ZV_SOUND:-paced}" = paced ]; then
    no_alsa=$ZV_TEST_RUNS/.no-alsa
    mkdir -p "$no_alsa" && : >"$no_alsa/libasound.so.2" && : >"$no_alsa/libasound.so"
    export LD_LIBRARY_PATH=$no_alsa${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  fi
fi
data=()
for f in gfx shaders sfx zorvantis zorvantis.exe zorvantis_probe zorvantis_probe.exe; do [ -e "$ZV_RUN_DIR/$f" ] && data+=("$ZV_RUN_DIR/$f"); done
if [ ${#data[@]} -gt 0 ]; then
  if [ $copy = 1 ]; then cp -rL "${data[@]}" "$dir/"; else ln -s "${data[@]}" "$dir/"; fi
fi
export HOME=$dir/home ZV_TEST_DIR=$dir
# Compiled shaders are kept across tests as they were in one shared HOME.
export XDG_CACHE_HOME=${ZV_TEST_CACHE:-$ZV_TEST_RUNS/.cache}
cd "$dir" || exit 1

# The test's processor time goes to cpu.txt (user and system seconds), for scripts/slowest_tests.sh.
cpu_times() {   # `times` in this shell itself: a pipe's subshell has no children of its own
  times >"$dir/cpu.txt.raw"
  awk 'END { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s[i] = t[1] * 60 + t[2] }
             printf "%.2f %.2f\n", s[1], s[2] }' "$dir/cpu.txt.raw" >"$dir/cpu.txt"
  rm -f "$dir/cpu.txt.raw"
}

# The test's process group: asked to end, then made to, once its script has had time for its traps.
test_pid=
alive() { local s; read -r s 2>/dev/null <"/proc/$1/stat" && [[ ${s##*) } != Z* ]]; }
reap() {
  [ -n "$test_pid" ] || return 0
  kill -TERM -- -"$test_pid" 2>/dev/null && kill -CONT -- -"$test_pid" 2>/dev/null
  for _ in $(seq 30); do alive "$test_pid" || break; sleep 0.1; done
  kill -KILL -- -"$test_pid" 2>/dev/null
  wait "$test_pid" 2>/dev/null
}
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
trap 'reap; stop_display' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# A display of its own (display.sh).
if [ -n "$screen" ]; then
  start_display "$screen" "$dir/xvfb.log" "$dir/display.txt" || { echo "isolate.sh: no virtual display"; exit 1; }
fi

# Job control gives the test a process group of its own; it runs in the background so that a
# signal to this script is answered at once, not when the test ends.
set -m
setpriv --pdeathsig TERM -- "$@" &
test_pid=$!
set +m
wait "$test_pid"; status=$?
cpu_times
exit $status
