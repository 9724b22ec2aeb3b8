#!/usr/bin/env bash
# under_wine.sh -- run one end-to-end script against the Windows build: the
# game runs under Wine, in a fresh prefix of this test's own that is removed
# afterwards, with Wine's own trace off and no audio driver, so the game meets
# what a PC without a sound device gives it.
#
# NOTES: the display is the virtual one tests/isolate.sh started for this test
# alone (SCREEN in tests.cmake), larger than the game's window: Windows keeps a
# window with its title bar within the screen, so on a 1280x1024 screen the
# picture would lose its bottom rows. The e2e player finds the window on it
# (ZV_E2E_FIND_WINDOW).
# Usage: isolate.sh --copy --display=1600x1200x24 under_wine.sh <e2e-script> <its arguments...>
set -u
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display (run through tests/isolate.sh --display)"; exit 2; }
prefix=$(mktemp -d)
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  WINEPREFIX=$prefix wineserver -w 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 143' TERM; trap 'exit 130' INT   # the prefix's Wine ended (cleanup) however the test is stopped
export LIBGL_ALWAYS_SOFTWARE=1

export WINEPREFIX=$prefix WINEDEBUG=-all
# No Mono or Gecko prompt while the prefix is made; no sound driver at all.
export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv="
# The prefix is made before the game starts, so the game's start is its own.
timeout 300 wine wineboot --init >/dev/null 2>&1 || { echo "FAIL: wineboot could not make a prefix"; exit 1; }
timeout 120 wineserver -w

export ZV_E2E_GAME="wine ./zorvantis.exe" ZV_E2E_PROBE="wine ./zorvantis_probe.exe" ZV_E2E_LOG_EOL=crlf ZV_E2E_FIND_WINDOW=1
"$@" &
wait $!   # in the background, so that a signal reaches the trap at once
exit $?
