#!/usr/bin/env bash
# release.sh -- test stage: dist/ packed by scripts/release.sh from the builds the stages before
# made (build/, build-web/, build-win64/), then each download tested as a player gets it
# (tests labelled release, tests/release/): the checksums, the .deb installed, started and
# removed, the tarball unpacked and started, the Windows zip started under Wine, the web zip
# served and played in Chromium, offline too.
# Usage: release.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/tether.sh"   # ends with test.sh, and so does what it runs
case $1 in
  build) "$root/scripts/setup.sh" --packages && "$root/scripts/release.sh" --pack-only ;;
  test)  "$root/scripts/run_tests.sh" "$root/build" -L '^release$' ;;
esac
