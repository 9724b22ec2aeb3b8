#!/usr/bin/env bash
# slowest_tests.sh -- the slowest tests of the last run: wall seconds (CTest's log) and the
# processor seconds the test used (user + system, from its run folder's cpu.txt).
# Usage: scripts/slowest_tests.sh <build-dir> [count] [stage-log]   (default 10)
#   stage-log   a stage's output from test.sh (build-logs/<stage>.log): its tests, where a later
#               stage ran CTest in the same build folder (the web stage does, in build/)
set -uo pipefail
build=$1; count=${2:-10}; stage_log=${3:-}
log=$build/Testing/Temporary/LastTest.log
[ -f "$log" ] || log=$build/Testing/Temporary/LastTest.log.tmp
printf '%8s %8s  %s\n' wall cpu test
if [ -n "$stage_log" ]; then
  sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*(Passed|Failed|Timeout).* ([0-9.]+) sec$/\3 \1/p' "$stage_log"
else
  awk '/^[0-9]+\/[0-9]+ Testing: /{ name = $3 } /^Test time = /{ print $4, name }' "$log"
fi | sort -rn | head -n "$count" |
  while read -r wall name; do
    cpu=$(awk '{ printf "%.1f", $1 + $2 }' "$build/test-runs/${name//[^A-Za-z0-9._-]/_}/cpu.txt" 2>/dev/null)
    printf '%8.1f %8s  %s\n' "$wall" "${cpu:--}" "$name"
  done
