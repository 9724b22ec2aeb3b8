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

# Seed 26 (tests/probe/galaxies.txt): a node two links from home, a journey of two turns.
galaxy 26
DEST_NODE=$SEED_FAR

start_probe $SEED --fill-when-looked
title_to_play
ship_at_home
map_at_rest "at the start"
# The game holds still on the first frame with the ship between nodes, so that the close
# reaches it while the journey is under way however slow its frames.
hold_at "ship.node -1"
choose_node $DEST_NODE
set_off $DEST_NODE
wait_state 20 game_paused || { release_game; fail "the ship never was between nodes on its way to node $DEST_NODE"; }
# Under way: the ship between nodes, or at the first of the two, the journey's end still ahead.
under_way() { [ "$(state_get route.travel)" = $DEST_NODE ] && [ "$(state_get ship.node)" != $DEST_NODE ]; }
under_way || { release_game; fail "the journey to node $DEST_NODE is not under way (ship at $(state_get ship.node))"; }
"$closer" "ZORVANTIS v3.00" || { release_game; fail "no window to close"; }
release_game
echo "the window closed with the journey to node $DEST_NODE under way (ship at $(state_get ship.node), journey to $(state_get route.travel))"
wait_exit 30 || fail "the game kept running after its window was closed"
[ "$status" = 0 ] || fail "exit status $status"
look
under_way || fail "the journey ended before the game did: the window was not closed mid-journey (ship at $(state_get ship.node))"
grep -q "^Axis count   = 0$" "$work/__LOG.txt" || fail "the log lost its lines"
echo "PASS: closed mid-journey, exit status 0"
