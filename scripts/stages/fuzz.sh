#!/usr/bin/env bash
# fuzz.sh -- test stage: libFuzzer runs (clang) of the parameter-file reader and the map scan,
# ZV_FUZZ_SECONDS (default 60) each, side by side (build-fuzz/).
# Usage: fuzz.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/tether.sh"   # ends with test.sh, and so does what it runs
case $1 in
  build) "$root/scripts/setup.sh" --packages && "$root/scripts/run_fuzz.sh" --build ;;
  test)  "$root/scripts/run_fuzz.sh" "${ZV_FUZZ_SECONDS:-60}" ;;
esac
