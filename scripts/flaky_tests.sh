#!/usr/bin/env bash
# flaky_tests.sh -- from CTest's output, the tests that failed and then passed on a later try
# (ctest --repeat until-pass), one line each:
#   "flaky: <test> (...)"                a test that plays the game from outside (e2e, web, ...):
#                                        its display, browser or Wine can fail it for reasons
#                                        of their own, so it counts as passed and is named, for
#                                        someone to find why;
#   "flaky, fails the run: <test> (...)" a unit or window test: it is deterministic, so passing
#                                        on a second try is a fault; the script then exits 1.
# Nothing when there were none. Without a build folder every flaky test is only named.
# Usage: scripts/flaky_tests.sh <ctest-output-file> [<build-dir>]
set -uo pipefail
out=$1; build=${2:-}
deterministic=
if [ -n "$build" ]; then
  deterministic=$(ctest --test-dir "$build" -N -L '^(unit|window)$' 2>/dev/null |
                  sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
fi
# A result line is "[i/n] Test #k: <name> ....<status> <time> sec": the status is what follows
# the name and its dots ("Passed", "***Failed", "***Timeout", "***Exception: ...", "***Not Run").
# The name itself may hold any of those words.
awk -v deterministic="$deterministic" '
  BEGIN { n = split(deterministic, d, " "); for (i = 1; i <= n; i++) fixed[d[i]] = 1 }
  /Test +#[0-9]+: / {
    rest = $0; sub(/.*Test +#[0-9]+: /, "", rest)
    name = rest; sub(/ .*/, "", name)
    status = substr(rest, length(name) + 1); sub(/^[ .]*/, "", status)
    if (status ~ /^Passed /) passed[name] = 1; else failed[name] = 1
  }
  END {
    bad = 0
    for (n in failed) {
      if (!(n in passed)) continue
      if (n in fixed) { bad = 1; print "flaky, fails the run: " n " (a unit or window test passes on its first try or not at all; its first output is above)" }
      else print "flaky: " n " (failed, then passed on another try; its first output is above)"
    }
    exit bad
  }' "$out"
