#!/usr/bin/env bash
# windows_zip.sh -- the released Windows zip as a player gets it: the very bytes the
# Windows stage played under Wine, unpacked, and its zorvantis.exe started from the
# unpacked folder under Wine to the title, where EXIT ends it with status 0.
# Usage: isolate.sh --display=1600x1200x24 windows_zip.sh <the zip> <the Windows build's zip> <eye-binary>
set -u
zip=$1; built=$2; eye=$3
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --display"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cmp -s "$zip" "$built" || { echo "FAIL: $zip is not the zip the Windows stage tested ($built)"; exit 1; }
mkdir -p "$ZV_TEST_DIR/unpacked"
(cd "$ZV_TEST_DIR/unpacked" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip"; exit 1; }
[ -f "$ZV_TEST_DIR/unpacked/zorvantis/zorvantis.exe" ] || { echo "FAIL: no zorvantis/zorvantis.exe in the zip"; exit 1; }
cd "$ZV_TEST_DIR/unpacked/zorvantis" || exit 1
exec "$here/../windows/under_wine.sh" "$here/title_exit.sh" "$eye"
