#!/usr/bin/env bash
# bench.sh -- rerunnable benchmarks (not tests): start-up, sound synthesis, world
# tick cost, peak memory, and the frame against a bare reference frame with the
# CRT on and off. Builds first; uses a virtual display when none is set.
# Usage: scripts/bench.sh [build-dir] [other-build-dir]   (default: build)
# With a second build folder (an earlier version's, built already; it is only
# read: its run folder is copied to a scratch folder first) every figure is
# taken for both, the frame cases interleaved (other, this, other, this...)
# so that load from elsewhere hits both alike. ZV_BENCH_REPEATS sets how many
# times each frame case runs per build (default 1 alone, 2 when comparing);
# ZV_BENCH_FRAMES and ZV_BENCH_ROUNDS its frames per round and rounds (60, 5);
# ZV_BENCH_HEAVY_ONLY=1 runs the heavy case alone; ZV_BENCH_PLAIN=1 (this
# build's bench) also times its frame without the fill savings, in process.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")
other=${2:-}
"$root/scripts/setup.sh" "$build" >/dev/null
cmake --build "$build" --target zv_bench zv_frame_bench sound_check >/dev/null

xvfb_pid=
scratch=
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 140 180); do [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }; done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; [ -n "$scratch" ] && rm -rf "$scratch"' EXIT

# Where each build runs from: this one in place, the other from a copy.
runs=("$build/run")
names=("this")
sound_checks=("$build/tools/sound/sound_check")
if [ -n "$other" ]; then
  [ -x "$other/run/zv_frame_bench" ] || { echo "bench: no zv_frame_bench in $other/run" >&2; exit 1; }
  scratch=$(mktemp -d /tmp/zv-bench-XXXXXX)
  cp -r "$other/run" "$scratch/run"
  runs=("$scratch/run" "$build/run")
  names=("other: $other" "this:  $build")
  sound_checks=("$other/tools/sound/sound_check" "$build/tools/sound/sound_check")
fi
repeats=${ZV_BENCH_REPEATS:-$([ -n "$other" ] && echo 2 || echo 1)}
frames=${ZV_BENCH_FRAMES:-60}
rounds=${ZV_BENCH_ROUNDS:-5}

export HOME=$build/test-home   # sound goes to ALSA's null device
mkdir -p "$HOME"
echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for k in "${!runs[@]}"; do
  echo "== ${names[$k]}"
  echo "-- start-up, synthesis, ticks, memory (zv_bench)"
  (cd "${runs[$k]}" && ./zv_bench 2>/dev/null | grep -E "ms|MiB")
  echo "-- sound bank synthesis alone (sound_check bench)"
  (cd "${runs[$k]}" && "${sound_checks[$k]}" bench 2>/dev/null | tail -n 3) || true
done

# One frame case: every build in turn, repeated.
frame_case() {
  local title=$1; shift
  echo "== $title"
  for r in $(seq "$repeats"); do
    for k in "${!runs[@]}"; do
      [ ${#runs[@]} -gt 1 ] && echo "-- ${names[$k]}"
      (cd "${runs[$k]}" && env "$@" 2>/dev/null | grep -E "busy map|fps|ratio|against")
    done
  done
}
frame_case "frame against the reference frame, 368 actors and a pulse, CRT on (zv_frame_bench)" \
  ./zv_frame_bench "$frames" "$rounds"
[ -n "${ZV_BENCH_HEAVY_ONLY:-}" ] && { echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }
frame_case "the same with the actors but no pulse" ZV_BENCH_NO_PULSE=1 ./zv_frame_bench "$frames" "$rounds"
frame_case "the same without actors or pulse (map only)" ZV_BENCH_NO_PULSE=1 ./zv_frame_bench "$frames" "$rounds" 0
frame_case "the same, CRT off" ZV_BENCH_CRT_OFF=1 ZV_BENCH_NO_PULSE=1 ./zv_frame_bench "$frames" "$rounds" 0
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
