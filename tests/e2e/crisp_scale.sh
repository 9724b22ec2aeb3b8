#!/usr/bin/env bash
# crisp_scale.sh -- at a whole-number scale the picture is copied texel for
# texel: on a 2560x2048 screen F3 shows the 1280x1024 picture at exactly twice
# its size, so (the CRT pass off) every 2x2 block of the screen is one colour.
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
# Held long enough for a slow frame to see it; pressed again if the window did not change.
for try in 1 2 3; do
  press F3 1.0; sleep 2
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 2560 ] && break
done
press F2 1.0; sleep 2
[ "$WIDTH" = 2560 ] && [ "$HEIGHT" = 2048 ] || fail "F3 gave a ${WIDTH}x${HEIGHT} window"
shot
convert "$work/shot.ppm" -sample 50% -sample 200% "$work/blocks.ppm"
differ=$(compare -metric AE "$work/shot.ppm" "$work/blocks.ppm" null: 2>&1)
lit=$("$eye" lum "$work/shot.ppm" 0 0 2560 2048)
echo "2x fullscreen: ${differ%% *} pixels differ from their 2x2 block; $lit"
[ "${differ%% *}" = 0 ] || { keep_shot crisp_scale; fail "the 2x picture is not copied texel for texel"; }
awk -v l="$lit" 'BEGIN { split(l, a, " "); exit !(a[length(a)] > 10) }' || fail "the screen is dark: nothing was drawn"
echo "PASS: at 2x every texel of the picture is a crisp 2x2 block"
