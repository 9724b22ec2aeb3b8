#!/usr/bin/env bash
# screen_fit.sh -- the real executable on a screen of a given size, played from
# outside: its window must fit the screen (exactly 1280x1024 where that fits),
# and after a resize and again after F3 (fullscreen) a click where START GAME
# is drawn starts a game, a click where a node is drawn chooses it (a second
# click sets off and the ship arrives there), and SHIP INFO opens and shuts. F3
# again brings the window back where it was.
#
# NOTES: the test works out where the picture lies from the window alone: it
# reads the window's place and size from the X server and works out where a 5:4
# picture scaled into it lies (largest, centred), and the game's state must say
# the same. Screenshots are cut to that rectangle and scaled to 1280x1024 for
# the eye; game places are scaled the other way for the clicks. What is where
# in the picture (nodes, menus, the ship) the game's state says.
# Usage: isolate.sh --copy --display=<WIDTHxHEIGHT>x24 screen_fit.sh <eye-binary> <WIDTHxHEIGHT>
set -u
eye=$1; screen=$2
sw=${screen%x*}; sh=${screen#*x}
# tests/isolate.sh made the current folder (copies of the game and its data) and a display of the size under test.
[ -n "${ZV_TEST_DIR:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "run through tests/isolate.sh --copy --display=WxHxD"; exit 2; }
work=$PWD
trap '[ -n "${pid:-}" ] && { kill -9 "$pid"; wait "$pid"; } 2>/dev/null' EXIT
. "$(dirname "$0")/player.sh"
name=$(basename "$0" .sh)_$screen


# Where the window is and where the picture lies in it: sets wx wy ww wh, px py pw ph.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")" || return 1
  wx=$X; wy=$Y; ww=$WIDTH; wh=$HEIGHT
  read -r px py pw ph <<<"$(awk -v w="$ww" -v h="$wh" -v x="$wx" -v y="$wy" 'BEGIN {
    s = w / 1280; if (h / 1024 < s) s = h / 1024
    pw = int(1280 * s + 0.5); ph = int(1024 * s + 0.5)
    print x + int((w - pw) / 2), y + int((h - ph) / 2), pw, ph }')"
}

shot() {   # the picture as the player sees it, brought back to 1280x1024 for the eye
  picture_filled
  import -window root -depth 8 "ppm:$work/screen.ppm" 2>/dev/null
  local status=$?
  done_looking
  [ $status = 0 ] &&
    convert "$work/screen.ppm" -crop "${pw}x${ph}+${px}+${py}" +repage -resize '1280x1024!' -depth 8 "ppm:$work/shot.ppm"
}

point() {   # a place in the game's picture, on the screen
  local x y
  x=$(awk -v g="$1" -v o="$px" -v s="$pw" 'BEGIN { printf "%d", o + g * s / 1280 }')
  y=$(awk -v g="$2" -v o="$py" -v s="$ph" 'BEGIN { printf "%d", o + g * s / 1024 }')
  xdotool mousemove "$((x + 3))" "$y" mousemove "$x" "$y"
}

keep_screen() { convert "$work/screen.ppm" "${ZV_E2E_KEEP:-$work}/${name}_$1.png" 2>/dev/null; }

# The game draws its picture where the test worked it out from the window alone.
picture_as_worked_out() {
  [ "$(state_get picture)" = "$((px - wx)) $((py - wy)) $pw $ph" ]
}

# From the title: START GAME, a journey to a node, SHIP INFO open and shut, then Escape
# back to the title. Every click goes where the test worked out the picture to be.
play_round() {
  wait_state 20 picture_as_worked_out || fail "$mode: the game's picture lies at $(state_get picture) in the window, not $((px - wx)) $((py - wy)) $pw $ph"
  wait_state 60 menu_waits $TITLE_MENU || fail "$mode: no title menu waiting for a click"
  local x y
  place_xy "$mode: START GAME" title.start_game
  aim "$mode: START GAME" "$x" "$y" menu_item_is $TITLE_MENU 0
  wait_for 5 glows "$x" "$y" || fail "$mode: START GAME is lit in the game's state but does not glow where it is drawn"
  shot; keep_screen "title_$mode"
  click
  wait_state 60 play_waits || fail "$mode: no play screen after one click on START GAME"
  crt_off
  ship_at_home
  map_at_rest "$mode: at the start"
  travel_to $DEST_NODE
  shot; keep_screen "arrived_$mode"
  ship_info_open_and_shut
  shot; keep_screen "ship_info_closed_$mode"
  escape_to_summary
  continue_to_title
}

# F3 pressed once, held as a hand holds it: the window changes, and the game's picture
# lies where the test works it out from the new window.
toggle_f3() {
  local before="$ww $wh $wx $wy"
  aim "the title" 640 300
  press F3 1.0
  wait_state 20 eval 'geometry && [ "$ww $wh $wx $wy" != "$before" ] && picture_as_worked_out' ||
    fail "the window did not change after one press of F3 (window $ww $wh $wx $wy, picture $(state_get picture))"
}

# Seed 9 (tests/probe/galaxies.txt): a plain node one link from home, in view; every game the
# probe starts is that galaxy, the fullscreen round's too.
galaxy 9
DEST_NODE=$SEED_NEAR

start_probe $SEED --fill-when-looked
find_window
wait_state 20 eval 'geometry && picture_as_worked_out' || fail "the game's picture does not lie where the window says ($(state_get picture))"
echo "screen ${sw}x${sh}: window ${ww}x${wh} at ${wx},${wy}"
[ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$sw" ] && [ $((wy + wh)) -le "$sh" ] ||
  fail "the window does not fit the screen"
if [ "$sw" -ge 1280 ] && [ "$sh" -ge 1024 ]; then
  [ "$ww" = 1280 ] && [ "$wh" = 1024 ] || fail "a screen that holds 1280x1024 got a ${ww}x${wh} window"
else
  # The largest 5:4 window: one side fills the screen, the shape is kept to the pixel.
  { [ "$ww" = "$sw" ] || [ "$wh" = "$sh" ]; } || fail "the window is not the largest that fits"
  [ $((ww * 1024 - wh * 1280)) -le 1280 ] && [ $((wh * 1280 - ww * 1024)) -le 1280 ] || fail "the window is not 5:4"
fi
[ "$sw" = 1280 ] && [ "$sh" = 1024 ] && { [ "$wx" = 0 ] && [ "$wy" = 0 ] || fail "the 1280x1024 window moved to ${wx},${wy}"; }
first_geometry="$ww $wh $wx $wy"
shot; keep_screen opened

# A resize the picture must follow: wider than 5:4, so bars stand left and right.
rw=$((sw * 3 / 4)); rh=$((sh * 2 / 3))
xdotool windowsize "$wid" "$rw" "$rh"
wait_state 20 eval 'geometry && [ "$ww $wh" = "$rw $rh" ] && picture_as_worked_out' ||
  fail "the window did not take the size ${rw}x${rh} with the picture in it (window ${ww}x${wh}, picture $(state_get picture))"
echo "resized: window ${ww}x${wh} at ${wx},${wy}, picture ${pw}x${ph} at ${px},${py}"
[ "$ww" = "$rw" ] && [ "$wh" = "$rh" ] || fail "the window did not take the size ${rw}x${rh}"
mode=resized; play_round

resized_geometry="$ww $wh $wx $wy"
toggle_f3
echo "F3: window ${ww}x${wh} at ${wx},${wy}, picture ${pw}x${ph} at ${px},${py}"
[ "$ww" = "$sw" ] && [ "$wh" = "$sh" ] && [ "$wx" = 0 ] && [ "$wy" = 0 ] || fail "F3 did not cover the screen"
mode=fullscreen; play_round

toggle_f3
echo "F3 again: window ${ww}x${wh} at ${wx},${wy}"
[ "$ww $wh $wx $wy" = "$resized_geometry" ] || fail "F3 did not bring back the window ($resized_geometry)"
look; place_xy "START GAME after F3 back" title.start_game
aim "START GAME after F3 back" "$x" "$y" menu_item_is $TITLE_MENU 0
wait_for 5 glows "$x" "$y" || fail "after F3 back START GAME is lit in the game's state but does not glow where it is drawn"
echo "PASS: ${screen}: window fits (${first_geometry}); resized and fullscreen: START GAME, a node, SHIP INFO by clicks"
