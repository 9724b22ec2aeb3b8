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

# Seed 9 (tests/probe/galaxies.txt): a planet one link from home, the patrols far off.
galaxy 9

start_probe $SEED --fill-when-looked
title_to_play
ship_at_home
map_at_rest "at the start"
travel_to $SEED_PLANET

# Orbiting a planet: a click on the ship's own node opens its trade menu; PICK UP
# (the first item) fills the hold, LEAVE (the third) closes the menu.
look; read -r x y <<<"$(node_at $SEED_PLANET)"
aim "the ship's node" "$x" "$y"
click
wait_state 20 menu_waits $TRADE_MENU || fail "no trade menu after one click on the ship's node $SEED_PLANET at $x,$y"
cargo=$(state_get cargo)
place_xy "PICK UP" menu.$TRADE_MENU.item.0
aim "PICK UP" "$x" "$y" menu_item_is $TRADE_MENU 0
click
wait_state 10 eval '[ "$(state_get cargo)" -gt "$cargo" ]' || fail "no cargo picked up after one click on PICK UP at $x,$y"
wait_for 10 eval 'shot && "$eye" cargo "$work/shot.ppm" >/dev/null' || fail "the game holds cargo, but the HUD shows none"
keep_shot traded
echo "traded at node $SEED_PLANET: cargo $cargo -> $(state_get cargo)"
place_xy LEAVE menu.$TRADE_MENU.item.2
aim LEAVE "$x" "$y" menu_item_is $TRADE_MENU 2
click
wait_state 20 play_waits || fail "the trade menu stayed after one click on LEAVE at $x,$y"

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
