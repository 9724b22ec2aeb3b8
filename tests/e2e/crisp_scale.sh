#!/usr/bin/env bash
# crisp_scale.sh -- at a whole-number scale the picture is copied texel for
# texel: on a 2560x2048 screen F3 shows the 1280x1024 picture at exactly twice
# its size, so (the CRT pass off) every 2x2 block of the screen is one colour,
# and the blocks are the 1x picture, START GAME glowing under the pointer.
# Usage: isolate.sh --copy --display=2560x2048x24 crisp_scale.sh <eye-binary>
set -u
eye=$1
# tests/isolate.sh made the current folder (copies of the game and its data) and a display of the size under test.
[ -n "${ZV_TEST_DIR:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "run through tests/isolate.sh --copy --display=WxHxD"; exit 2; }
work=$PWD
trap '[ -n "${pid:-}" ] && { kill -9 "$pid"; wait "$pid"; } 2>/dev/null' EXIT
. "$(dirname "$0")/player.sh"

galaxy 9
start_probe $SEED --fill-when-looked
find_window
# The window opens as always, 1280x1024, in the middle of the screen.
wait_for 20 eval 'eval "$(xdotool getwindowgeometry --shell "$wid")" && [ "$X $Y $WIDTH $HEIGHT" = "640 512 1280 1024" ]' ||
  fail "the window is ${WIDTH}x${HEIGHT} at $X,$Y, not 1280x1024 in the middle of the screen"
ox=640; oy=512
wait_state 60 menu_waits $TITLE_MENU || fail "no title menu waiting for a click"
# The CRT pass off first, so that the picture at 1x and at 2x can be compared.
crt_off
# At 1x, START GAME glowing under the pointer: the picture the 2x one must show, cut from the window.
place_xy "START GAME" title.start_game
aim "START GAME at 1x" "$x" "$y" menu_item_is $TITLE_MENU 0
wait_for 5 glows "$x" "$y" || fail "START GAME does not glow at 1x"
cp "$work/shot.ppm" "$work/one.ppm"
# F3 pressed once, held as a hand holds it: the picture covers the screen at twice its size.
press F3 1.0
wait_state 20 eval '[ "$(state_get picture)" = "0 0 2560 2048" ]' || fail "the picture is at $(state_get picture) after one press of F3, not 0 0 2560 2048"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 2560 ] && [ "$HEIGHT" = 2048 ] || fail "F3 gave a ${WIDTH}x${HEIGHT} window"
# The pointer on START GAME's place at 2x: the whole screen is the picture.
ox=0; oy=0
aim "START GAME at 2x" "$x" "$y" menu_item_is $TITLE_MENU 0
# One texel of each block is the picture at 1x: there START GAME glows where the pointer is.
shot_2x() {
  picture_filled
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || { done_looking; return 1; }
  done_looking
  convert "$work/shot.ppm" -sample 50% -depth 8 "$work/half.ppm" && "$eye" hover "$work/half.ppm" "$x" "$y" >/dev/null
}
wait_for 5 shot_2x || fail "at 2x START GAME does not glow under the pointer"
convert "$work/shot.ppm" -sample 50% -sample 200% "$work/blocks.ppm"
differ=$(compare -metric AE "$work/shot.ppm" "$work/blocks.ppm" null: 2>&1)
lit=$("$eye" lum "$work/shot.ppm" 0 0 2560 2048)
echo "2x fullscreen: ${differ%% *} pixels differ from their 2x2 block; $lit"
[ "${differ%% *}" = 0 ] || { keep_shot crisp_scale; fail "the 2x picture is not copied texel for texel"; }
awk -v l="$lit" 'BEGIN { split(l, a, " "); exit !(a[length(a)] > 10) }' || fail "the screen is dark: nothing was drawn"
# What is drawn where: the title's sky does not glow, and the picture is the 1x one, not a
# flat or shifted one: the title's sky and planets below the logo's band, which do not move,
# are the same to the pixel (the band's stripes and the glowing item do move between the shots).
! "$eye" hover "$work/half.ppm" 640 300 >/dev/null || fail "at 2x the title's sky glows like a menu item"
differ_1x() {   # pixels of a WxH+X+Y part that differ between the 1x picture and the 2x one's texels
  convert "$work/one.ppm" -crop "$1" +repage "$work/part_a.ppm" &&
    convert "$work/half.ppm" -crop "$1" +repage "$work/part_b.ppm" || { echo 999999; return; }
  local n; n=$(compare -metric AE -fuzz 10% "$work/part_a.ppm" "$work/part_b.ppm" null: 2>&1)
  echo "${n%% *}"
}
sky=$(differ_1x 1280x360+0+280); below=$(differ_1x 1280x274+0+750)
echo "2x against 1x: $sky of 460800 sky pixels and $below of 350720 below the menu differ"
[ "$((sky + below))" -lt 8000 ] || fail "the 2x picture is not the 1x one in its place ($sky + $below pixels differ)"
echo "PASS: at 2x every texel of the picture is a crisp 2x2 block, the 1x picture in its place"
