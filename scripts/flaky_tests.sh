#!/usr/bin/env bash
# flaky_tests.sh -- from CTest's output, the tests that failed and then passed on a later try
# (ctest --repeat until-pass): one line "flaky: <test>" each. Nothing when there were none.
# Usage: scripts/flaky_tests.sh <ctest-output-file>
set -uo pipefail
awk '/Test +#[0-9]+: / {
       name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
       if ($0 ~ /\*\*\*|Failed|Timeout|Not Run/) failed[name] = 1
       else if ($0 ~ / Passed /) passed[name] = 1
     }
     END { for (n in failed) if (n in passed) print "flaky: " n " (failed, then passed on another try; its first output is above)" }' "$1"
