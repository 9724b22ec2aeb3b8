#!/usr/bin/env bash
# close_midgame.sh -- closing the window in the middle of a journey ends the
# game at once with status 0, the log closed with the gamepad lines in it.
# Usage: isolate.sh --copy --display close_midgame.sh <eye-binary> <close_window-binary>
set -u
eye=$1; closer=$2
# tests/isolate.sh --copy made the current folder: copies of the game and its data, to damage at will.
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"
convert "$work/gfx/map_1.png" -depth 8 "$work/map.ppm" || fail "cannot read the map picture"

start_game
title_to_play
shot
"$eye" view "$work/shot.ppm" "$work/map.ppm" | grep '^node ' >"$work/nodes.txt" || fail "no nodes on the map"
# The node farthest from the ship that is clear of the HUD: a journey of some turns.
read -r _ _ x y _ <<<"$(awk '$3 > 60 && $3 < 1220 && $4 > 70 && $4 < 900 && NR > 1 {
    d = ($3 - 640) ^ 2 + ($4 - 512) ^ 2; if (d > best) { best = d; line = $0 } } END { print line }' "$work/nodes.txt")"
[ -n "${x:-}" ] || fail "no node to travel to"
click "$x" "$y"; sleep 1
click "$x" "$y"; sleep 1.5
"$closer" "ZORVANTIS v3.00" || fail "no window to close"
wait_exit 30 || fail "the game kept running after its window was closed"
[ "$status" = 0 ] || fail "exit status $status"
grep -q "^Axis count   = 0$" "$work/__LOG.txt" || fail "the log lost its lines"
echo "PASS: closed mid-journey, exit status 0"
