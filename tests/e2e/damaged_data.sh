#!/usr/bin/env bash
# damaged_data.sh -- the real executable, given a damaged copy of its data,
# still starts, shows the title, plays (START GAME, a passed turn) and ends
# with status 0 when its window is closed. A damaged file costs its asset only.
# Usage: isolate.sh --copy --display damaged_data.sh <eye-binary> <close_window-binary> <case>
# Cases: no_gfx, no_shaders, no_sfx, bad_sfs (truncated files, wrong versions),
#        bad_map (more than 128 node pixels, one node ringed by six colours).
set -u
eye=$1; closer=$2; case=$3
# tests/isolate.sh --copy made the current folder: copies of the game and its data, to damage at will.
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"

BACKGROUND='rgb(108,94,181)'; NODE='rgb(255,72,0)'

# 12 rows of 15 nodes, each row strung on a line of its own colour: 180 nodes.
# Node 7 (92, 10) gets five more colours in its ring, so six are stored before
# the ring's end (the row's own colour is the fourth probe).
damaged_map() {
  local draw=() r c
  for r in $(seq 0 11); do
    draw+=(-fill "rgb($((20 + r * 9)),$((200 - r * 7)),$((30 + r * 5)))" -draw "line 4,$((10 + r * 14)) 186,$((10 + r * 14))")
  done
  local ring=("90,8 rgb(250,10,10)" "92,8 rgb(10,250,10)" "94,8 rgb(10,10,250)" "94,12 rgb(250,250,10)" "92,12 rgb(10,250,250)" "90,12 rgb(250,10,250)")
  local p
  for p in "${ring[@]}"; do draw+=(-fill "${p#* }" -draw "point ${p%% *}"); done
  draw+=(-fill "$NODE")
  for r in $(seq 0 11); do
    for c in $(seq 0 14); do draw+=(-draw "point $((8 + c * 12)),$((10 + r * 14))"); done
  done
  convert -size 190x190 "xc:$BACKGROUND" +antialias "${draw[@]}" "PNG24:$1"
}

expect_log=""
case $case in
  no_gfx)     rm -rf "$work/gfx"; expect_log="Map picture unreadable" ;;
  no_shaders) rm -rf "$work/shaders" ;;
  no_sfx)     rm -rf "$work/sfx" ;;
  bad_sfs)
    # Every parameter file cut short at a different length; a few claim version 99.
    k=0
    for f in "$work"/sfx/*.sfs; do
      truncate -s $(( (k * 7) % 90 )) "$f"
      k=$((k + 1))
    done
    for f in $(ls "$work"/sfx/*.sfs | head -n 5); do printf 'c\000\000\000\000\000\200\077' >"$f"; done
    expect_log="Version reported by file (99)" ;;
  bad_map)
    damaged_map "$work/gfx/map_1.png" || fail "cannot draw the damaged map"
    expect_log="Too many links at map 92, 10|Too many nodes at map" ;;
  *) echo "unknown case $case"; exit 2 ;;
esac

galaxy 9
start_probe $SEED --fill-when-looked
title_to_play
shot; keep_shot "damaged_$case"
# PASS TIME runs a turn under its banner (its words at least, with no pictures to draw its band).
pass_time
game_alive || fail "the game died during a turn"
"$closer" "ZORVANTIS v3.00" || fail "no window to close"
wait_exit 30 || fail "the game kept running after its window was closed"
[ "$status" = 0 ] || fail "exit status $status"
log_lines
grep -q "^Axis count   = 0$" "$work/log.txt" || fail "the log lost its lines"
IFS='|' read -ra wanted <<<"$expect_log"
for line in "${wanted[@]}"; do
  grep -qF "$line" "$work/log.txt" || fail "the log does not say: $line"
done
echo "PASS: $case: started, played a turn, closed with status 0"
