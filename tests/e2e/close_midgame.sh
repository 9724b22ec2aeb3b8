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
view() {   # the camera (the world point at the picture's top left) and the nodes on screen
  shot
  "$eye" view "$work/shot.ppm" "$work/map.ppm" >"$work/view.txt" || return 1
  grep '^node ' "$work/view.txt" >"$work/nodes.txt"
  read -r _ cam_x cam_y <<<"$(grep '^camera ' "$work/view.txt")"
}
# At rest before the clicks: the same camera in two views a second apart.
at_rest() {
  local x0=$cam_x y0=$cam_y
  sleep 1; view || return 1
  awk -v a="$x0" -v b="$y0" -v c="$cam_x" -v d="$cam_y" 'BEGIN { exit !((c - a) ^ 2 + (d - b) ^ 2 <= 16) }'
}
view || fail "no nodes on the map"
wait_for 30 at_rest || fail "the camera never came to rest"
cam0_x=$cam_x; cam0_y=$cam_y
# The node farthest from the ship that is clear of the HUD: a journey of some turns. The
# camera follows the ship, so it is one the camera can centre on (not by the world's edge,
# where the camera stops): then the camera moves as the ship sets off.
read -r _ _ x y _ <<<"$(awk -v cx="$cam_x" -v cy="$cam_y" '$3 > 60 && $3 < 1220 && $4 > 70 && $4 < 900 && NR > 1 {
    d = ($3 - 640) ^ 2 + ($4 - 512) ^ 2; wx = $3 + cx; wy = $4 + cy
    if (wx < 740 || wx > 4380 || wy < 612 || wy > 3484) d -= 1e7
    if (d > best || line == "") { best = d; line = $0 } } END { print line }' "$work/nodes.txt")"
[ -n "${x:-}" ] || fail "no node to travel to"
# A journey has started once the camera has left its place after the second click.
camera_moved() {
  view || return 1
  awk -v a="$cam0_x" -v b="$cam0_y" -v c="$cam_x" -v d="$cam_y" 'BEGIN { exit !((c - a) ^ 2 + (d - b) ^ 2 >= 16 * 16) }'
}
started=0
for clicks in 1 2; do
  [ $clicks = 1 ] || retried "no journey after clicking node at $x,$y twice: clicked again"
  click "$x" "$y"; sleep 1
  click "$x" "$y"
  wait_for 20 camera_moved && { started=1; break; }
done
[ $started = 1 ] || fail "no journey started: the camera stayed at $cam0_x,$cam0_y after clicking the node at $x,$y twice"
echo "a journey to the node at $x,$y started: the camera moved from $cam0_x,$cam0_y to $cam_x,$cam_y"
"$closer" "ZORVANTIS v3.00" || fail "no window to close"
wait_exit 30 || fail "the game kept running after its window was closed"
[ "$status" = 0 ] || fail "exit status $status"
grep -q "^Axis count   = 0$" "$work/__LOG.txt" || fail "the log lost its lines"
echo "PASS: closed mid-journey, exit status 0"
