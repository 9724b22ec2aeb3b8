#!/usr/bin/env bash
# tarball.sh -- the released .tar.gz as a player uses it: unpacked into a folder of
# their choosing, its launcher started from another folder shows the title, EXIT ends
# the game with status 0, and the log and the data links are in the player's own folder.
# Usage: isolate.sh --display tarball.sh <the .tar.gz> <eye-binary>
set -u
tgz=$1; eye=$2
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --display"; exit 2; }
work=$ZV_TEST_DIR/elsewhere
mkdir -p "$work" "$ZV_TEST_DIR/my games"
. "$(dirname "$0")/../e2e/player.sh"

# A folder with a space in its name, as players' folders have.
tar -xzf "$tgz" -C "$ZV_TEST_DIR/my games" || fail "cannot unpack $tgz"
launcher=$(ls "$ZV_TEST_DIR/my games"/*/games/zorvantis 2>/dev/null | head -n 1)
[ -x "$launcher" ] || fail "no launcher games/zorvantis in the tarball"
for f in games/zorvantis-game share/games/zorvantis/gfx/map_1.png share/games/zorvantis/sfx \
         share/applications/zorvantis.desktop share/icons/hicolor/128x128/apps/zorvantis.png; do
  [ -e "$(dirname "$(dirname "$launcher")")/$f" ] || fail "the tarball lacks $f"
done

# start_game runs its command in $work, which the launcher leaves for the player's folder; the
# command is split at spaces, so the path with its space goes through a script of its own.
printf '#!/bin/sh\nexec "%s"\n' "$launcher" >"$ZV_TEST_DIR/start.sh"
chmod +x "$ZV_TEST_DIR/start.sh"
ZV_E2E_GAME=$ZV_TEST_DIR/start.sh
title_places_from_probe
start_game
find_window
wait_hover "START GAME" $TITLE_START 90
keep_shot tarball_title
wait_hover EXIT $TITLE_EXIT 30
click
wait_exit 60 || fail "the game did not exit after EXIT"
[ "$status" = 0 ] || fail "exit status $status"
user=$HOME/.local/share/zorvantis
grep -q "^Gamepad name = " "$user/__LOG.txt" 2>/dev/null || fail "no log with the start-up lines in $user"
for d in gfx shaders sfx; do
  [ "$(readlink -f "$user/$d")" = "$(readlink -f "$(dirname "$launcher")/../share/games/zorvantis/$d")" ] ||
    fail "$user/$d does not lead to the unpacked data"
done
echo "PASS: unpacked under 'my games', started from another folder, title, EXIT with status 0, log in $user"
