#!/usr/bin/env bash
# normal.sh -- test stage: the whole suite on the normal build (build/), the soak at 3,000 turns.
# Usage: normal.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
case $1 in
  build) "$root/scripts/setup.sh" "$root/build" ;;
  test)  ZV_SOAK_TURNS=${ZV_SOAK_TURNS:-3000} "$root/scripts/run_tests.sh" "$root/build" ;;
esac
