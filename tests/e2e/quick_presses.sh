#!/usr/bin/env bash
# quick_presses.sh -- a whole round played with the quickest presses there are, vertical
# sync off: every click a press and a release sent together right after a move sent in
# the same breath (as a touch screen's mouse emulation sends them), every key a tap. START
# GAME, SHIP INFO open and shut, a journey (a node chosen, then clicked again), PASS TIME,
# Escape, CONTINUE, EXIT: each done once, each checked once in the game's state.
#
# NOTES: vertical sync is off twice over: Mesa is told so (vblank_mode=0, from the test's
# environment), and F10, tapped first, turns off the game's own request, which the state
# must show. Frames then come as fast as the machine draws them, and the round must have
# had frames that ran no world tick (the state counts them), or the hardest case went
# untried. Before each click the pointer rests elsewhere, so it arrives with the press. At
# the end the round is tallied: the turns played and each menu's openings, so a press
# counted twice shows even where its second count looked like the next action's.
# Usage: isolate.sh --copy --display quick_presses.sh
set -u
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
[ "${vblank_mode:-}" = 0 ] || { echo "FAIL: run with vblank_mode=0 (Mesa's vertical sync off)"; exit 2; }
work=$PWD
eye=
. "$(dirname "$0")/player.sh"

# Seed 9 (tests/probe/galaxies.txt): a plain node one link from home, in view.
galaxy 9
DEST_NODE=$SEED_NEAR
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
  echo "$what: done with one click (frame $(frame), idle frames so far $(state_get idle))"
}

# WHAT PLACE STATE...: act on the middle of the place the game gives.
act_on() {
  local what=$1 x y
  place_xy "$what" "$2"
  shift 2
  act "$what" "$x" "$y" "$@"
}

# How many times menu M has opened in this run (0 never).
openings() { local n; n=$(state_get "opened.$1"); echo "${n:-0}"; }

start_probe $SEED --one-pixel-fill
wait_state 60 menu_waits $TITLE_MENU || fail "no title menu waiting for a click"
tap F10
wait_state 10 eval '[ "$(state_get vsync)" = 0 ]' || fail "vertical sync still asked for after one tap of F10"
look; t0=$SECONDS f0=$(frame) idle0=$(state_get idle)

act_on "START GAME" title.start_game play_waits
ship_at_home
act_on "SHIP INFO (open)" button.ship_info summary_open
act_on "SHIP INFO (shut)" button.ship_info play_waits
read -r nx ny <<<"$(node_at $DEST_NODE)"
[ -n "$nx" ] || fail "node $DEST_NODE is not on the picture"
# Chosen and no more: a first click counted twice would set off at once (route.travel).
chosen() { [ "$(state_get route.selected) $(state_get route.dest) $(state_get route.travel)" = "$DEST_NODE $DEST_NODE -1" ]; }
act "node $DEST_NODE (chosen)" "$nx" "$ny" chosen
act "node $DEST_NODE (set off)" "$nx" "$ny" eval '[ "$(state_get route.travel)" = $DEST_NODE ] || [ "$(state_get ship.node)" != $SEED_HOME ]'
wait_state 60 eval 'ship_at $DEST_NODE && play_waits' || fail "the ship did not arrive at node $DEST_NODE"
journey_turns=$(state_get turns)
act_on "PASS TIME" button.pass_time eval 'turns_are $((journey_turns + 1)) && play_waits'
tap Escape
wait_state 45 menu_waits $CONTINUE_MENU || fail "Escape: no summary after one tap"
echo "Escape: done with one tap"
# The tally on the summary: the journey of one link, one turn passed, SHIP INFO opened once,
# and no other menu than the title's and the summary's in this galaxy (no event, no battle).
[ "$journey_turns" = 1 ] || fail "the journey of one link to node $DEST_NODE counted $journey_turns turns"
[ "$(state_get turns)" = 2 ] || fail "the round counted $(state_get turns) turns, not 2 (a journey of one link and PASS TIME)"
[ "$(openings $SHIP_SUMMARY)" = 1 ] || fail "SHIP INFO opened $(openings $SHIP_SUMMARY) times in the round, not once"
others=$(awk '$1 ~ /^opened[.]/ && $1 != "opened.'$SHIP_SUMMARY'" && $1 != "opened.'$TITLE_MENU'" && $1 != "opened.'$CONTINUE_MENU'"' "$work/now.txt")
[ -z "$others" ] || fail "menus the round never asked for opened: $others"
act_on CONTINUE summary.continue eval 'screen_is 0 && menu_waits $TITLE_MENU'
[ "$(openings $CONTINUE_MENU) $(openings $TITLE_MENU)" = "1 2" ] ||
  fail "the summary opened $(openings $CONTINUE_MENU) times and the title $(openings $TITLE_MENU) (once and twice expected)"
frames=$(($(frame) - f0)) seconds=$((SECONDS - t0)) idle=$(($(state_get idle) - idle0))
# Frames quicker than a tick are what this round is for: without one, its hardest case went untried.
[ "$idle" -gt 0 ] || fail "no frame of the round ran without a world tick ($frames frames in about $seconds s): vertical sync still on?"
place_xy EXIT title.exit
rest_pointer
quick_click "$x" "$y"
wait_exit 60 || fail "EXIT: the game still runs after one zero-hold click at $x,$y right after the move"
[ "$status" = 0 ] || fail "exit status $status after EXIT"
echo "PASS: every action counted at its one press: $frames frames in about $seconds s, $idle of them ran no world tick"
