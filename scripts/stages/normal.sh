#!/usr/bin/env bash
# normal.sh -- test stage: the whole suite on the normal build (build/), the soak at 3,000 turns;
# the browser test waits for the web stage, which builds its site, and the release's tests for dist/.
# Usage: normal.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/tether.sh"   # ends with test.sh, and so does what it runs
case $1 in
  build) "$root/scripts/setup.sh" "$root/build" ;;
  test)  ZV_SOAK_TURNS=${ZV_SOAK_TURNS:-3000} "$root/scripts/run_tests.sh" "$root/build" -LE '^(web|release)$' ;;
esac
