#!/usr/bin/env bash
# bench.sh -- rerunnable benchmarks (not tests): start-up, sound synthesis, world
# tick cost, peak memory, and the frame against a bare reference frame with the
# CRT on and off. Builds first; uses a virtual display when none is set.
# Usage: scripts/bench.sh [build-dir]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/setup.sh" "$build" >/dev/null
cmake --build "$build" --target zv_bench zv_frame_bench sound_check >/dev/null

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 140 180); do [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }; done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null' EXIT

cd "$build/run"
export HOME=$build/test-home   # sound goes to ALSA's null device
echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== start-up, synthesis, ticks, memory (zv_bench)"
./zv_bench 2>/dev/null | grep -E "ms|MiB"
echo "== sound bank synthesis alone (sound_check bench)"
"$build/tools/sound/sound_check" bench 2>/dev/null | tail -n 3 || true
echo "== frame against the reference frame, CRT on (zv_frame_bench)"
./zv_frame_bench 60 5 2>/dev/null | grep -E "busy map|fps|ratio"
echo "== the same with the actors but no pulse"
ZV_BENCH_NO_PULSE=1 ./zv_frame_bench 60 5 2>/dev/null | grep -E "busy map|fps|ratio"
echo "== the same without actors or pulse (map only)"
ZV_BENCH_NO_PULSE=1 ./zv_frame_bench 60 5 0 2>/dev/null | grep -E "busy map|fps|ratio"
echo "== the same, CRT off"
ZV_BENCH_CRT_OFF=1 ZV_BENCH_NO_PULSE=1 ./zv_frame_bench 60 5 0 2>/dev/null | grep -E "busy map|fps|ratio"
