#!/usr/bin/env bash
# title_exit.sh -- the game in the current folder starts, shows its title with START GAME
# waiting, and EXIT ends it with status 0 (ZV_E2E_GAME: how to start it).
# Usage: title_exit.sh <eye-binary>
set -u
eye=$1
work=$PWD
. "$(dirname "$0")/../e2e/player.sh"
title_places_from_probe
start_game
[ -n "${wid:-}" ] || find_window
wait_hover "START GAME" $TITLE_START 120
keep_shot "${ZV_TEST_NAME:-title_exit}_title"
wait_hover EXIT $TITLE_EXIT 30
click
wait_exit 60 || fail "the game did not exit after EXIT"
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS: $ZV_E2E_GAME in $work: title with START GAME, EXIT with status 0"
