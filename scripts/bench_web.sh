#!/usr/bin/env bash
# bench_web.sh -- the web build's benchmark (not a test): the frame on the busy
# map against the reference frame in headless Chromium, the page's download
# size raw and gzipped, the first visit from a plain static server on a mid-range
# phone's profile (Chromium's network emulation of slow 4G, 1.6 Mbps and 150 ms, and
# the processor slowed fourfold) and on slow 4G alone, each with the title lit, the
# game running and the bytes before the title file by file (ZV_VISIT_4MBPS=1 adds
# 4 Mbps, plain and from a host serving the precompressed files), and later visits
# from the service worker's cache. Builds first.
# Usage: scripts/bench_web.sh [frames per round = 60] [rounds = 5] [other-web-build-dir]
# With a second web build folder (an earlier version's, built with its frame
# benchmark page: ZV_WEB_TARGETS=zv_frame_bench scripts/build_web.sh) both are
# measured in one run, interleaved: other, this, other, this.
# ZV_BENCH_REPEATS: frame runs per build (default 1 alone, 2 when comparing);
# ZV_VISITS: first visits per build and line (default 3); ZV_BENCH_SKIP_FRAME=1
# leaves out the frame benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build" >/dev/null
ZV_WEB_TARGETS=zv_frame_bench "$root/scripts/web_test_setup.sh" "$root/build" >/dev/null
this=${ZV_WEB_BUILD:-$root/build-web}
other=${3:-}
builds=("$this")
[ -n "$other" ] && builds=("$other" "$this")
repeats=${ZV_BENCH_REPEATS:-$([ -n "$other" ] && echo 2 || echo 1)}
echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -z "${ZV_BENCH_SKIP_FRAME:-}" ]; then
  for r in $(seq "$repeats"); do
    for b in "${builds[@]}"; do
      echo "-- $b"
      node "$root/tests/web/bench.js" "$b" "${1:-60}" "${2:-5}"
    done
  done
fi
sites=()
for b in "${builds[@]}"; do sites+=("$b/site"); done
node "$root/tests/web/first_visit.js" "${sites[@]}" "${ZV_VISITS:-3}"
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
