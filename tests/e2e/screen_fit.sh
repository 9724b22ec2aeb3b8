#!/usr/bin/env bash
# screen_fit.sh -- the real executable on a screen of a given size, played from
# outside: its window must fit the screen (exactly 1280x1024 where that fits),
# and after a resize and again after F3 (fullscreen) a click where START GAME
# is drawn starts a game, a click where a node is drawn chooses it (a second
# click sets off and the ship arrives there), and SHIP INFO opens. F3 again
# brings the window back where it was.
#
# NOTES: the test knows nothing of the game's code: it reads the window's place
# and size from the X server and works out where a 5:4 picture scaled into it
# lies (largest, centred). Screenshots are cut to that rectangle and scaled to
# 1280x1024 for the eye; game places are scaled the other way for the clicks.
# Usage: isolate.sh --copy --display=<WIDTHxHEIGHT>x24 screen_fit.sh <eye-binary> <WIDTHxHEIGHT>
set -u
eye=$1; screen=$2
sw=${screen%x*}; sh=${screen#*x}
# tests/isolate.sh made the current folder (copies of the game and its data) and a display of the size under test.
[ -n "${ZV_TEST_DIR:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "run through tests/isolate.sh --copy --display=WxHxD"; exit 2; }
work=$PWD
trap '[ -n "${pid:-}" ] && { kill -9 "$pid"; wait "$pid"; } 2>/dev/null' EXIT
. "$(dirname "$0")/player.sh"
convert "$work/gfx/map_1.png" -depth 8 "$work/map.ppm" || fail "cannot read the map picture"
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
  import -window root -depth 8 "ppm:$work/screen.ppm" 2>/dev/null &&
    convert "$work/screen.ppm" -crop "${pw}x${ph}+${px}+${py}" +repage -resize '1280x1024!' -depth 8 "ppm:$work/shot.ppm"
}

point() {   # a place in the game's picture, on the screen
  local x y
  x=$(awk -v g="$1" -v o="$px" -v s="$pw" 'BEGIN { printf "%d", o + g * s / 1280 }')
  y=$(awk -v g="$2" -v o="$py" -v s="$ph" 'BEGIN { printf "%d", o + g * s / 1024 }')
  xdotool mousemove "$((x + 3))" "$y"; sleep 0.05; xdotool mousemove "$x" "$y"
}

changed() {   # share in percent of a WxH+X+Y part of the picture that differs between before.ppm and shot.ppm
  convert "$work/before.ppm" -crop "$1" +repage "$work/part_a.ppm" &&
    convert "$work/shot.ppm" -crop "$1" +repage "$work/part_b.ppm" || { echo 0; return; }
  local n; n=$(compare -metric AE -fuzz 12% "$work/part_a.ppm" "$work/part_b.ppm" null: 2>&1)
  local wh=${1%%+*}
  awk -v n="${n%% *}" -v w="${wh%x*}" -v h="${wh#*x}" 'BEGIN { printf "%d", 100 * n / (w * h) }'
}

hovered() {   # as the player's, with more time for a frame: the screen is scaled and the machine may be busy
  point "$1" "$2"; sleep 0.8; shot
  "$eye" hover "$work/shot.ppm" "$1" "$2" >/dev/null
}

keep_screen() { convert "$work/screen.ppm" "${ZV_E2E_KEEP:-$work}/${name}_$1.png" 2>/dev/null; }

view() {   # nodes on screen now, in picture pixels; the first is the one nearest the centre
  shot
  "$eye" view "$work/shot.ppm" "$work/map.ppm" >"$work/view.txt" || return 1
  grep '^node ' "$work/view.txt" >"$work/nodes.txt"
}

centre_node() { view && awk 'NR == 1 { print $2 }' "$work/nodes.txt"; }

# Answers an event's OK or a menu's first item that the galaxy opened by itself.
answer_events() {
  local round
  for round in 1 2 3; do
    if item_up $EVENT_OK; then click $EVENT_OK; sleep 1; continue; fi
    if item_up $ITEM_0; then click $ITEM_0; sleep 2; continue; fi
    return 0
  done
}

# A node on screen, clear of the HUD, not the ship's own. Clicked once it is
# chosen: the route to it lights up and a marker turns on it, while a corner of
# the map away from both stays as it was. Clicked again the ship sets off, and
# the camera follows it there.
travel_by_click() {
  local here dest dx dy try now near cx cy tried=" " none=0
  for try in 1 2 3 4 5 6; do
    [ $try = 1 ] || retried "$mode: no journey from the last look or click on a node: tried again (try $try)"
    answer_events
    here=$(centre_node) || { echo "the eye found no map on screen; another look"; sleep 2; continue; }
    # By the map's edge the camera stops short of the ship: the ship's own node may be
    # any of those in view, and the node nearest the centre another one. So the node
    # nearest the centre counts as tried once already, the least-tried node comes
    # first, and none is clicked more than twice (a click between two slow frames is lost).
    read -r dest dx dy <<<"$(awk -v here="$here" -v tried="$tried" 'BEGIN { n = split(tried, t, " "); for (i = 1; i <= n; i++) times[t[i]]++ }
        $3 > 100 && $3 < 1180 && $4 > 100 && $4 < 880 {
        w = times[$2] + ($2 == here); if (w >= 2) next
        d = w * 1e7 + ($3 - 640) ^ 2 + ($4 - 512) ^ 2; if (best == "" || d < bd) { best = $2 " " $3 " " $4; bd = d } }
        END { print best }' "$work/nodes.txt")"
    if [ -z "$dest" ]; then
      none=$((none + 1))
      # Twice nothing to click: this map keeps every other node under the HUD or off the view.
      [ $none -lt 2 ] || { echo "at node $here: no node to travel to on this map"; return 2; }
      echo "at node $here: no node left to click clear of the HUD; another look"; sleep 2; continue
    fi
    tried="$tried$dest "
    echo "at node $here; clicking node $dest drawn at $dx,$dy (picture pixels)"
    point "$dx" "$dy"; sleep 1; shot; cp "$work/shot.ppm" "$work/before.ppm"
    click "$dx" "$dy"; sleep 1; shot
    if [ "$dx" -lt 640 ]; then cx=1000; else cx=80; fi
    if [ "$dy" -lt 512 ]; then cy=700; else cy=120; fi
    local marked quiet
    marked=$(changed "80x80+$((dx - 40))+$((dy - 40))"); quiet=$(changed "200x150+$cx+$cy")
    echo "after one click: ${marked}% around node $dest changed, ${quiet}% of a far corner"
    if [ "$marked" -lt 10 ] || [ "$quiet" -gt 5 ]; then sleep 2; continue; fi
    keep_screen "chosen_$mode"
    near=$(( (dx - 640) * (dx - 640) + (dy - 512) * (dy - 512) ))
    local x0=$dx y0=$dy
    click "$dx" "$dy"
    local start=$SECONDS
    while [ $((SECONDS - start)) -lt 40 ]; do
      sleep 3
      answer_events
      view || continue
      now=$(awk 'NR == 1 { print $2 }' "$work/nodes.txt")
      read -r dx dy <<<"$(awk -v n="$dest" '$2 == n { print $3, $4; exit }' "$work/nodes.txt")"
      # A journey moves the camera at once: a node still where it was clicked after 12 s
      # is one no route reaches (the ship holds), and another node is tried.
      if [ $((SECONDS - start)) -ge 12 ] && [ -n "$dx" ] && [ $(( (dx - x0) * (dx - x0) + (dy - y0) * (dy - y0) )) -le 16 ]; then
        echo "node $dest has not moved on screen in 12 s: no journey"
        break
      fi
      # Arrived: its node is now the one nearest the centre (unless it was already), or
      # (by the map's edge, where the camera stops) it came well towards the centre.
      if { [ "$now" = "$dest" ] && [ "$dest" != "$here" ]; } || { [ -n "$dx" ] && [ $(( (dx - 640) * (dx - 640) + (dy - 512) * (dy - 512) )) -lt $((near - 60 * 60)) ]; }; then
        echo "the ship set off for node $dest; the camera followed (node nearest the centre: $now)"
        keep_screen "arrived_$mode"; return 0
      fi
    done
    echo "the camera did not follow the ship to node $dest; another try"
  done
  return 1
}

# The title waits: START GAME glows under the pointer, and there is no PASS TIME button.
title_up() { hovered $TITLE_START && ! hovered $PASS_TIME; }

# Escape ends the game: its summary, then CONTINUE to the title.
back_to_title() {
  local attempt
  for attempt in 1 2 3 4; do
    [ $attempt = 1 ] || retried "$mode: no summary after Escape: pressed again (press $attempt)"
    press Escape 0.6
    wait_summary 30 && break
    answer_events
  done
  summary_up || fail "$mode: no summary after Escape"
  # A click that falls between two slow frames is not seen: CONTINUE is clicked until the title comes.
  for attempt in 1 2 3; do
    [ $attempt = 1 ] || retried "$mode: no title after CONTINUE: clicked again (click $attempt)"
    click $CONTINUE
    wait_for 30 title_up && return 0
  done
  fail "$mode: no title after CONTINUE"
}

# From the title: START GAME, a node, SHIP INFO, then Escape back to the title.
play_round() {
  wait_for 60 title_up || fail "$mode: no START GAME where it is drawn"
  keep_screen "title_$mode"
  click $TITLE_START
  wait_hover $PASS_TIME 60 || fail "$mode: START GAME did not start a game"
  point 640 300; press F2   # CRT off so the eye sees straight
  local map_try result
  for map_try in 1 2 3; do
    result=0; travel_by_click || result=$?
    [ $result = 2 ] && [ $map_try -lt 3 ] || break
    retried "$mode: no node to travel to on this map: a new game (map $((map_try + 1)))"
    back_to_title
    click $TITLE_START
    wait_hover $PASS_TIME 60 || fail "$mode: START GAME did not start a game"
    point 640 300; press F2
  done
  [ $result = 0 ] || fail "$mode: a click on a node did not choose it"
  wait_hover $SHIP_INFO 20 || fail "$mode: no SHIP INFO button"
  # The ship's panel covers the map's upper left; the map below it stays as it was, but
  # for ships moving over it (a hunting patrol's sprite is a tenth of that part): a
  # panel over the whole picture, another screen or a camera jump changes nearly all of it.
  # The node reached may hold an event, or a patrol may attack: that menu is answered
  # first, since SHIP INFO is not read while a menu waits. A click while the game still
  # ends the journey (slow frames) is not read either: as a player would, the test
  # clicks again; each try waits long enough for a slow panel.
  local panel still opened=0 start=$SECONDS attempt=0
  # A battle the arrival started owns the clicks until it ends (minutes under the sanitizers).
  while [ $((SECONDS - start)) -lt 240 ]; do
    attempt=$((attempt + 1))
    [ $attempt = 1 ] || retried "$mode: SHIP INFO did not open its panel: clicked again (click $attempt)"
    answer_events
    point 640 300; sleep 1; shot; cp "$work/shot.ppm" "$work/before.ppm"
    click $SHIP_INFO; sleep 2
    point 640 300; sleep 1; shot; keep_screen "ship_info_$mode"
    panel=$(changed 460x460+100+100); still=$(changed 500x300+700+600)
    if [ "$panel" -lt 50 ]; then sleep 3; shot; panel=$(changed 460x460+100+100); still=$(changed 500x300+700+600); fi
    echo "after SHIP INFO click $attempt: ${panel}% of the panel's place changed, ${still}% of the map below"
    [ "$panel" -ge 50 ] && { opened=1; break; }
  done
  [ $opened = 1 ] && [ "$still" -le 30 ] || fail "$mode: SHIP INFO did not open its panel"
  echo "SHIP INFO opened"
  # SHIP INFO again closes the panel: the map comes back as it was before.
  local closed=0
  for attempt in 1 2 3; do
    [ $attempt = 1 ] || retried "$mode: SHIP INFO did not close its panel: clicked again (click $attempt)"
    click $SHIP_INFO; sleep 2; point 640 300; sleep 1; shot
    [ "$(changed 460x460+100+100)" -le 30 ] && { closed=1; break; }
  done
  [ $closed = 1 ] || fail "$mode: SHIP INFO did not close its panel"
  back_to_title
}

start_game
for _ in $(seq 60); do wid=$(xdotool search --name "ZORVANTIS v3.00" 2>/dev/null | head -n 1); [ -n "$wid" ] && break; sleep 0.5; done
[ -n "$wid" ] || fail "no game window"
sleep 2
geometry || fail "cannot read the window's geometry"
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
xdotool windowsize "$wid" "$rw" "$rh"; sleep 2
geometry
echo "resized: window ${ww}x${wh} at ${wx},${wy}, picture ${pw}x${ph} at ${px},${py}"
[ "$ww" = "$rw" ] && [ "$wh" = "$rh" ] || fail "the window did not take the size ${rw}x${rh}"
mode=resized; play_round

resized_geometry="$ww $wh $wx $wy"
# F3, held long enough for a slow frame to see it; pressed again if the window did not change.
toggle_f3() {
  local before="$ww $wh $wx $wy" try
  for try in 1 2 3; do
    [ $try = 1 ] || retried "the window did not change after F3: pressed again (press $try)"
    press F3 1.0; sleep 2
    geometry
    [ "$ww $wh $wx $wy" != "$before" ] && return 0
  done
}
point 640 300; toggle_f3
echo "F3: window ${ww}x${wh} at ${wx},${wy}, picture ${pw}x${ph} at ${px},${py}"
[ "$ww" = "$sw" ] && [ "$wh" = "$sh" ] && [ "$wx" = 0 ] && [ "$wy" = 0 ] || fail "F3 did not cover the screen"
mode=fullscreen; play_round

wait_for 60 title_up || fail "no title after the fullscreen round"
toggle_f3
echo "F3 again: window ${ww}x${wh} at ${wx},${wy}"
[ "$ww $wh $wx $wy" = "$resized_geometry" ] || fail "F3 did not bring back the window ($resized_geometry)"
wait_for 30 title_up || fail "no START GAME where it is drawn after F3 back"
echo "PASS: ${screen}: window fits (${first_geometry}); resized and fullscreen: START GAME, a node, SHIP INFO by clicks"
