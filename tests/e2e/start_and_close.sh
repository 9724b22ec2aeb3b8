#!/usr/bin/env bash
# start_and_close.sh -- the real executable starts on the display, shows its
# window and keeps running, and exits with status 0 when the window's close
# button is pressed; its fresh __LOG.txt holds the two gamepad lines.
# Usage: isolate.sh --copy --display start_and_close.sh <close_window-binary>
set -u
closer=$1
# tests/isolate.sh --copy made the current folder: copies of the game and its data, to damage at will.
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"

start_game   # the player's ./zorvantis, a line from an earlier run left in __LOG.txt
find_window
# The window shows the title (the screen is no longer black: frames are running), and the
# game is still running two seconds later: only then is its close button pressed, so a game
# that ends by itself cannot pass for one that was closed.
drawn() { shot && [ "$(convert "$work/shot.ppm" -format '%[fx:int(mean*255)]' info:)" -gt 10 ]; }
wait_for 20 drawn || fail "no title drawn in the game's window"
sleep 2
game_alive || { wait "$pid"; fail "the game ended by itself (status $?) before its window was closed"; }
"$closer" "ZORVANTIS v3.00" || fail "could not press the window's close button"
wait_exit 10 || fail "the game still runs 10 s after its window was closed"
[ "$status" = 0 ] || fail "exit status $status"
! grep -q "a line from an earlier run" "$work/__LOG.txt" || fail "the log was not made afresh"
grep -q "^Gamepad name = " "$work/__LOG.txt" || fail "no gamepad line in the log"
grep -q "^Axis count   = 0$" "$work/__LOG.txt" || fail "no axis line in the log"
echo "PASS: started, closed with status 0, log holds the gamepad lines"
