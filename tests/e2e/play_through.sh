#!/usr/bin/env bash
# play_through.sh -- a short game of the real executable, played from outside
# like a player on a galaxy it knows: START GAME, travel to the planet next door
# (its node clicked twice), trade there (the own node clicked, cargo picked up),
# SHIP INFO and back, PASS TIME, Escape to the summary, CONTINUE, EXIT. The game
# must exit with status 0 and leave the log a clean run leaves: the two gamepad
# lines and nothing else.
# Usage: isolate.sh --copy --display play_through.sh <eye-binary>
set -u
eye=$1
# tests/isolate.sh --copy made the current folder: copies of the game and its data, to damage at will.
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"

# Seed 9: the ship starts at node 12; node 17, a planet, is one link away and in view,
# and the patrols are seven links away or more, so none meets the ship in this game.
SEED=9 HOME_NODE=12 PLANET_NODE=17

start_probe $SEED --fill-when-looked
title_to_play
look
[ "$(st ship | cut -d" " -f1)" = $HOME_NODE ] || fail "seed $SEED: the ship is not at node $HOME_NODE ($(st ship))"
map_at_rest "at the start"
travel_to $PLANET_NODE

# Orbiting a planet: a click on the ship's own node opens its trade menu; PICK UP
# (the first item) fills the hold, LEAVE (the third) closes the menu.
look; read -r x y <<<"$(node_at $PLANET_NODE)"
aim "the ship's node" "$x" "$y"
click
wait_state 20 menu_waits $TRADE_MENU || fail "no trade menu after one click on the ship's node $PLANET_NODE at $x,$y"
cargo=$(st turns | awk '{ print $7 }')
aim "PICK UP" $ITEM_0 menu_item_is $TRADE_MENU 0
click
wait_state 10 eval '[ "$(st turns | awk "{ print \$7 }")" -gt "$cargo" ]' || fail "no cargo picked up after one click on PICK UP"
wait_for 10 eval 'shot && "$eye" cargo "$work/shot.ppm" >/dev/null' || fail "the game holds cargo, but the HUD shows none"
keep_shot traded
echo "traded at node $PLANET_NODE: cargo $cargo -> $(st turns | awk '{ print $7 }')"
aim LEAVE $ITEM_2 menu_item_is $TRADE_MENU 2
click
wait_state 20 play_waits || fail "the trade menu stayed after one click on LEAVE"

# SHIP INFO opens the ship's summary over the map; the same button closes it.
ship_info_open_and_shut

pass_time
escape_to_summary
keep_shot summary
continue_to_title
exit_from_title
log_lines
log_is_clean "$work/log.txt" || fail "the log holds more than a clean run logs"
echo "PASS: played seed $SEED: travelled, traded, ship info, passed time, summary, EXIT with status 0, clean log"
