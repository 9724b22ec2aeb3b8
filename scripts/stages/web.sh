#!/usr/bin/env bash
# web.sh -- test stage: the web build (build-web/) and the pinned browser test tools, then the
# tests labelled web: the game played in the system Chromium. Needs the normal stage's build.
# Usage: web.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/tether.sh"   # ends with test.sh, and so does what it runs
case $1 in
  build) "$root/scripts/setup.sh" --packages && "$root/scripts/web_test_setup.sh" "$root/build" ;;
  # Each test once: the play-through plays a galaxy it chose and asks the game where things are.
  test)  ZV_TEST_TRIES=${ZV_TEST_TRIES:-1} "$root/scripts/run_tests.sh" "$root/build" -L '^web$' ;;
esac
