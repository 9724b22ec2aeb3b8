#!/usr/bin/env bash
# quick_presses.sh -- a whole round played with the quickest presses there are, vertical
# sync off: every click a press and a release sent together right after a move sent in
# the same breath (as a touch screen's mouse emulation sends them), every key a tap. START
# GAME, SHIP INFO open and shut, a journey (a node chosen, then clicked again), PASS TIME,
# Escape, CONTINUE, EXIT: each done once, each checked once in the game's state.
#
# NOTES: vertical sync is off twice over: Mesa is told so (vblank_mode=0, from the test's
# environment), and F10, tapped first, turns off the game's own request, which the state
# must show. Frames then come as fast as the machine draws them; any that run no world
# tick are counted in the state and reported. Before each click the pointer rests
# elsewhere, so it arrives with the press.
# Usage: isolate.sh --copy --display quick_presses.sh
set -u
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
[ "${vblank_mode:-}" = 0 ] || { echo "FAIL: run with vblank_mode=0 (Mesa's vertical sync off)"; exit 2; }
work=$PWD
eye=
. "$(dirname "$0")/player.sh"

# Seed 9: the ship starts at node 12; node 16, one link away, is in view.
SEED=9 HOME_NODE=12 DEST_NODE=16
REST="640 250"   # where the pointer waits between clicks: open map, no node, no button

# The pointer moved to X Y and clicked at once: one xdotool command, no wait between.
quick_click() {
  local x y
  read -r x y <<<"$(display_xy "$1" "$2")"
  xdotool mousemove "$x" "$y" click 1
}

# The pointer at rest away from the next click, and the game has drawn it there.
rest_pointer() {
  look; local f; f=$(frame)
  point $REST
  wait_state 10 frames_since "$f" 2 || fail "the game drew no frame with the pointer at rest"
}

# WHAT X Y STATE...: one quick click, then the state it must bring, or a failure naming it.
act() {
  local what=$1 x=$2 y=$3
  shift 3
  rest_pointer
  quick_click "$x" "$y"
  wait_state 30 "$@" || fail "$what: no effect after one zero-hold click at $x,$y right after the move"
  echo "$what: done with one click (frame $(frame), idle frames so far $(st vsync | cut -d' ' -f5))"
}

start_probe $SEED --one-pixel-fill
wait_state 60 menu_waits $TITLE_MENU || fail "no title menu waiting for a click"
tap F10
wait_state 10 eval '[ "$(st vsync | cut -d" " -f1)" = 0 ]' || fail "vertical sync still asked for after one tap of F10"
look; t0=$SECONDS f0=$(frame)

act "START GAME" $TITLE_START play_waits
[ "$(st ship | cut -d" " -f1)" = $HOME_NODE ] || fail "seed $SEED: the ship is not at node $HOME_NODE ($(st ship))"
act "SHIP INFO (open)" $SHIP_INFO summary_open
act "SHIP INFO (shut)" $SHIP_INFO play_waits
read -r nx ny <<<"$(node_at $DEST_NODE)"
[ -n "$nx" ] || fail "node $DEST_NODE is not on the picture"
act "node $DEST_NODE (chosen)" "$nx" "$ny" eval '[ "$(st route | cut -d" " -f1,2)" = "$DEST_NODE $DEST_NODE" ]'
act "node $DEST_NODE (set off)" "$nx" "$ny" eval '[ "$(st route | cut -d" " -f3)" = $DEST_NODE ] || [ "$(st ship | cut -d" " -f1)" != $HOME_NODE ]'
wait_state 60 eval 'ship_at $DEST_NODE && play_waits' || fail "the ship did not arrive at node $DEST_NODE"
turns=$(st turns | cut -d' ' -f1)
act "PASS TIME" $PASS_TIME eval 'turns_are $((turns + 1)) && play_waits'
tap Escape
wait_state 45 menu_waits $CONTINUE_MENU || fail "Escape: no summary after one tap"
echo "Escape: done with one tap"
act CONTINUE $CONTINUE eval 'screen_is 0 && menu_waits $TITLE_MENU'
look
frames=$(($(frame) - f0)) seconds=$((SECONDS - t0)) idle=$(st vsync | cut -d' ' -f5)
rest_pointer
quick_click $TITLE_EXIT
wait_exit 60 || fail "EXIT: the game still runs after one zero-hold click at ${TITLE_EXIT/ /,} right after the move"
[ "$status" = 0 ] || fail "exit status $status after EXIT"
echo "PASS: every action counted at its one press: $frames frames in about $seconds s, $idle of them ran no world tick"
