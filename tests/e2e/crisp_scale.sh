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


start_game
for _ in $(seq 60); do wid=$(xdotool search --name "ZORVANTIS v3.00" 2>/dev/null | head -n 1); [ -n "$wid" ] && break; sleep 0.5; done
[ -n "$wid" ] || fail "no game window"
# The window opens as always, 1280x1024, in the middle of the screen: START GAME at (640+640, 512+696).
wait_for 90 eval 'xdotool mousemove 1283 1208; sleep 0.05; xdotool mousemove 1280 1208; sleep 0.5; shot; "$eye" hover "$work/shot.ppm" 1280 1208 >/dev/null' ||
  fail "no title screen"
# The CRT pass off first, so that the picture at 1x and at 2x can be compared.
press F2 1.0; sleep 2
# At 1x, START GAME glowing under the pointer: the picture the 2x one must show, cut from the window.
xdotool mousemove 1283 1208; sleep 0.05; xdotool mousemove 1280 1208; sleep 1
import -window root -crop 1280x1024+640+512 +repage -depth 8 "ppm:$work/one.ppm" 2>/dev/null
"$eye" hover "$work/one.ppm" 640 696 >/dev/null || { cp "$work/one.ppm" "$work/shot.ppm"; fail "START GAME does not glow at 1x"; }
# Held long enough for a slow frame to see it; pressed again if the window did not change.
for try in 1 2 3; do
  [ $try = 1 ] || retried "the window did not change after F3: pressed again (press $try)"
  press F3 1.0; sleep 2
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 2560 ] && break
done
[ "$WIDTH" = 2560 ] && [ "$HEIGHT" = 2048 ] || fail "F3 gave a ${WIDTH}x${HEIGHT} window"
# The pointer on START GAME's place at 2x: the whole screen is the picture.
xdotool mousemove 1283 1392; sleep 0.05; xdotool mousemove 1280 1392; sleep 1.5
shot
convert "$work/shot.ppm" -sample 50% -sample 200% "$work/blocks.ppm"
differ=$(compare -metric AE "$work/shot.ppm" "$work/blocks.ppm" null: 2>&1)
lit=$("$eye" lum "$work/shot.ppm" 0 0 2560 2048)
echo "2x fullscreen: ${differ%% *} pixels differ from their 2x2 block; $lit"
[ "${differ%% *}" = 0 ] || { keep_shot crisp_scale; fail "the 2x picture is not copied texel for texel"; }
awk -v l="$lit" 'BEGIN { split(l, a, " "); exit !(a[length(a)] > 10) }' || fail "the screen is dark: nothing was drawn"
# What is drawn where: one texel of each block is the picture at 1x. START GAME glows where
# the pointer is and the title's sky does not, and the picture is the 1x one, not a flat or
# shifted one: the title's sky and planets below the logo's band, which do not move, are the
# same to the pixel (the band's stripes and the glowing item do move between the two shots).
convert "$work/shot.ppm" -sample 50% -depth 8 "$work/half.ppm"
"$eye" hover "$work/half.ppm" 640 696 >/dev/null || fail "at 2x START GAME does not glow under the pointer"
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
