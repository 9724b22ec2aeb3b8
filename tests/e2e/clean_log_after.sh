#!/usr/bin/env bash
# clean_log_after.sh -- runs a whole game's test in the run folder, then holds the
# __LOG.txt it left to what a clean run logs (log_is_clean in player.sh).
# Usage: clean_log_after.sh <command> [arguments...]
set -u
"$@" || exit $?
work=.
. "$(dirname "$0")/player.sh"
log_is_clean || { echo "FAIL: the log holds more than a clean run logs"; exit 1; }
echo "the log is clean"
