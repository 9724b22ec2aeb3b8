#!/usr/bin/env bash
# bench_web.sh -- the web build's benchmark (not a test): the frame on the busy
# map against the reference frame in headless Chromium, and the page's download
# size raw and gzipped. Builds first.
# Usage: scripts/bench_web.sh [frames per round = 60] [rounds = 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build" >/dev/null
ZV_WEB_TARGETS=zv_frame_bench "$root/scripts/web_test_setup.sh" "$root/build" >/dev/null
echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/tests/web/bench.js" "${ZV_WEB_BUILD:-$root/build-web}" "${1:-60}" "${2:-5}"
