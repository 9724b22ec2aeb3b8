#!/usr/bin/env bash
# title_exit.sh -- the game in the current folder starts, shows its title with START GAME
# waiting, and EXIT ends it with status 0 (ZV_E2E_GAME: how to start it).
# Usage: title_exit.sh <eye-binary>
set -u
eye=$1
work=$PWD
. "$(dirname "$0")/../e2e/player.sh"
start_game
wait_hover $TITLE_START 120 || fail "no START GAME on the title screen"
keep_shot "${ZV_TEST_NAME:-title_exit}_title"
wait_hover $TITLE_EXIT 30 || fail "EXIT does not glow under the pointer"
click
wait_exit 60 || fail "the game did not exit after EXIT"
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS: $ZV_E2E_GAME in $work: title with START GAME, EXIT with status 0"
