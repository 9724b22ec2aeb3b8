#!/usr/bin/env bash
# play_through.sh -- a short game of the real executable, played from outside
# like a player: START GAME, travel to a planet (a node clicked twice), trade
# there (the own node clicked, cargo picked up), SHIP INFO and back, PASS TIME,
# Escape to the summary, CONTINUE, EXIT. The game must exit with status 0 and
# leave the log a clean run leaves: the two gamepad lines and nothing else.
# Usage: isolate.sh --copy --display play_through.sh <eye-binary>
set -u
eye=$1
# tests/isolate.sh --copy made the current folder: copies of the game and its data, to damage at will.
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"
convert "$work/gfx/map_1.png" -depth 8 "$work/map.ppm" || fail "cannot read the map picture"

view() {   # where the nodes are on screen now; the first line is the node nearest the centre
  shot
  "$eye" view "$work/shot.ppm" "$work/map.ppm" >"$work/view.txt" || return 1
  grep '^node ' "$work/view.txt" >"$work/nodes.txt"
}

cargo_pixels() { "$eye" cargo "$work/shot.ppm" | awk '{print $3}'; }   # in the last screenshot

# A menu's first item glows in the last screenshot: click it, noting the cargo
# seen before, for use_station_menu.
click_first_item() {
  cargo_before=$(cargo_pixels)
  click $ITEM_0; sleep 1.5
}

traded() {   # $1: what happened, for the report; marks a trade in $work/traded (callers may run in a subshell)
  echo "traded at $1" >&2
  touch "$work/traded"
  keep_shot traded
}

# A station's menu is open and its first item was just clicked; at a planet
# that picks cargo up. A trade shows as more cargo than before the click, so a
# hold filled another way (a rescue) is not taken for one; a full hold is
# offered for a drop-off, the second item, which shows as less cargo. Then the
# menu is left.
use_station_menu() {   # $1: the node, for the report
  shot
  local before=${cargo_before:-0} after; after=$(cargo_pixels)
  if [ "${after:-0}" -gt $((before + 200)) ]; then   # an icon is about 500 pixels
    traded "node $1: cargo picked up ($before -> $after cargo pixels)"
  elif [ "${after:-0}" -gt 200 ]; then
    before=$after
    click $ITEM_1; sleep 1.5; shot; after=$(cargo_pixels)
    [ "${after:-0}" -lt $((before - 200)) ] && traded "node $1: cargo dropped off ($before -> $after cargo pixels)"
  fi
  leave_menu
}

# Its reports go to stderr: settle's output is the node it found.
answer_events() {   # answer whatever the galaxy opened by itself: an event's OK, or a patrol's attack
  local round
  for round in 1 2 3 4 5 6; do
    if item_up $EVENT_OK; then echo "event answered" >&2; click $EVENT_OK; sleep 1; continue; fi
    if item_up $ITEM_0; then
      click_first_item
      # FIGHT IT OUT closes the attack menu; a station's menu stays open (a
      # click meant for a node that turned out to be the ship's own opened it).
      if item_up $ITEM_0; then
        echo "a station menu was open" >&2
        use_station_menu "?"
        continue
      fi
      echo "attacked: fought it out" >&2
      local start=$SECONDS
      until hovered $PASS_TIME || summary_up; do
        [ $((SECONDS - start)) -lt 240 ] || fail "the battle did not end"
        sleep 2
      done
      continue
    fi
    return 0
  done
}

# Waits until the camera has come to rest with the player's ship; prints the
# node it orbits. Status 2: the summary is up, the crew was lost. At rest: the
# same node nearest the centre twice running, in the same place give or take
# the few pixels a hidden or flickering marker moves the registration. What
# each round saw goes to $work/settle.log, for a failing run's report.
settle() {
  local before="" now start=$SECONDS
  while [ $((SECONDS - start)) -lt 120 ]; do
    answer_events
    summary_up && return 2
    if view; then
      now=$(head -n 1 "$work/nodes.txt")
      echo "$((SECONDS - start)) s: $(head -n 1 "$work/view.txt"), centre: $now" >>"$work/settle.log"
      if [ -n "$now" ] && [ -n "$before" ] && awk -v a="$before" -v b="$now" 'BEGIN {
           split(a, p); split(b, q)
           dx = p[3] - q[3]; dy = p[4] - q[4]
           exit !(p[2] == q[2] && dx * dx <= 16 && dy * dy <= 16) }'; then
        awk '{print $2}' <<<"$now"; return 0
      fi
      before=$now
    else
      echo "$((SECONDS - start)) s: no view ($(head -n 1 "$work/view.txt"))" >>"$work/settle.log"
    fi
    sleep 1.5
  done
  return 1
}

# A destination on screen and clear of the HUD and buttons: the likeliest
# planet, else the farthest node, so the next view shows new ground; when
# every node in view was tried, the one tried least, the farthest of those.
# A node the ship could not set off for is never picked again: no route reaches it.
pick_destination() {   # $1: nodes already tried, once for every time; $2: nodes no route reaches
  awk -v tried="$1" -v unreachable="$2" '
    BEGIN { n = split(tried, t, " "); for (i = 1; i <= n; i++) times[t[i]]++
            n = split(unreachable, u, " "); for (i = 1; i <= n; i++) cut[u[i]] = 1 }
    $3 > 60 && $3 < 1220 && $4 > 70 && $4 < 900 && NR > 1 && !($2 in cut) {
      d = ($3 - 640) ^ 2 + ($4 - 512) ^ 2
      k = times[$2] + 0
      if (any == "" || k < anyk || (k == anyk && d > anyd)) { any = $2 " " $3 " " $4; anyk = k; anyd = d }
      if (k > 0) next
      if ($5 >= 0.3 && (best == "" || $5 > bestp)) { best = $2 " " $3 " " $4; bestp = $5 }
      if (far == "" || d > fard) { far = $2 " " $3 " " $4; fard = d }
    }
    END { if (best != "") print best; else if (far != "") print far; else print any }' "$work/nodes.txt"
}

node_place() { awk -v n="$1" '$2 == n { print $3, $4; exit }' "$work/nodes.txt"; }

# A menu still open after that is left to answer_events: a patrol may have
# caught the ship at that moment.
leave_menu() {   # LEAVE: third item, or fifth in the upgrade menu
  click $ITEM_2; sleep 1
  if item_up $ITEM_0; then click $UPGRADE_LEAVE; sleep 1; fi
  item_up $ITEM_0 && echo "a menu is still open after LEAVE" >&2
  return 0
}

to_summary() {   # Escape ends play; a menu waiting at that moment is answered first
  local attempt
  for attempt in 1 2 3; do
    [ $attempt = 1 ] || retried "no summary after Escape: pressed again (press $attempt)"
    tap Escape
    wait_summary 45 && return 0
    answer_events
  done
  return 1
}

start_game
title_to_play
echo "playing"

# A galaxy can be unkind (a voidstar next door, no planet within reach): after
# ten journeys without a trade, the player starts a new game, twice at most.
for game_try in 1 2 3; do
tried=""; unreachable=""; dest=""; from=""; start_node=""; moved=0; stays=0; over=0
for journey in $(seq 1 10); do
  here=$(settle); case $? in 0) ;; 2) over=1; break ;; *) fail "the camera never came to rest" ;; esac
  [ -n "$start_node" ] || start_node=$here
  [ "$here" != "$start_node" ] && moved=1
  [ -f "$work/traded" ] && break
  if [ -n "$dest" ] && [ "$here" = "$from" ] && [ $stays -lt 2 ]; then
    # The ship never left. A press can fall between two slow frames (the
    # sanitizer build draws slowly), and the choice may still stand: every
    # click on the node either chooses it or sets off, so one more click
    # moves things on. Twice at most, for a node no route reaches.
    stays=$((stays + 1))
    read -r dx dy <<<"$(node_place "$dest")"
    if [ -n "$dx" ]; then
      retried "journey $journey: the ship stayed at node $here; node $dest clicked again"
      click "$dx" "$dy"
      if wait_item $ITEM_0 4; then
        # A station's menu opens only at the ship's own node: it had arrived
        # after all, while the camera still lagged behind.
        moved=1
        click_first_item
        use_station_menu "$dest"
        [ -f "$work/traded" ] && break
      fi
      sleep 2
      continue
    fi
  fi
  if [ -n "$dest" ] && [ "$here" = "$from" ]; then unreachable="$unreachable $dest"; fi
  stays=0
  tried="$tried $here"
  read -r hx hy <<<"$(node_place "$here")"
  planet=$(awk -v n="$here" '$2 == n { print ($5 >= 0.3) }' "$work/nodes.txt")
  if [ "$planet" = 1 ] || [ "$journey" -gt 1 ]; then
    # Orbiting: a click on the own node opens whatever is here.
    click "$hx" "$hy"
    if wait_item $ITEM_0 6; then
      click_first_item
      use_station_menu "$here"
    fi
  fi
  [ -f "$work/traded" ] && break
  read -r dest dx dy <<<"$(pick_destination "$tried" "$unreachable")"
  if [ -z "$dest" ]; then
    [ -n "$unreachable" ] || fail "no node to travel to"
    retried "journey $journey: no node in view that a route reaches from node $here"
    break
  fi
  echo "journey $journey: node $here to node $dest"
  from=$here
  tried="$tried $dest"   # counted: a node that could not be reached is aimed at last
  click "$dx" "$dy"; sleep 1
  click "$dx" "$dy"
  sleep 2
done
[ -f "$work/traded" ] && break
[ $game_try -lt 3 ] || fail "found no planet to trade with in three games"
retried "no trade in game $game_try after $journey journeys: a new game"
[ $over = 1 ] || to_summary || fail "no summary after Escape"
click $CONTINUE
title_to_play
done
# Events may end a journey early, but the ship did travel.
[ $moved = 1 ] || [ "$journey" = 1 ] || fail "the ship never left the node it started at"

# SHIP INFO opens the ship's summary over the middle of the map, where the
# ship is, in a dark panel; the same button closes it.
middle_lum() { point 300 700; sleep 0.3; shot; "$eye" lum "$work/shot.ppm" 600 380 260 180; }
summary_panel_up() {
  panel_lum=$(middle_lum)
  awk -v p="$panel_lum" -v m="$map_lum" 'BEGIN { exit !(p < 25 && m - p >= 20) }'
}
summary_panel_gone() {
  local l; l=$(middle_lum)
  awk -v l="$l" -v p="$panel_lum" 'BEGIN { exit !(l - p >= 20) }'
}
# A click the game does not read yet is clicked again, as a player would: it may still be
# ending a journey or a turn on a slow machine, or fighting a battle, whose band leaves
# the map's buttons glowing under the pointer while it owns the clicks (up to four minutes
# under the sanitizers).
shown=0; clicks=0
start=$SECONDS
while [ $((SECONDS - start)) -lt 240 ]; do
  clicks=$((clicks + 1))
  [ $clicks = 1 ] || retried "SHIP INFO showed no ship summary: clicked again (click $clicks)"
  answer_events
  map_lum=$(middle_lum)
  click $SHIP_INFO
  wait_for 15 summary_panel_up && { shown=1; break; }
done
[ $shown = 1 ] || fail "SHIP INFO showed no ship summary (middle of the screen $map_lum, then $panel_lum)"
keep_shot ship_info
click $SHIP_INFO
wait_for 20 summary_panel_gone || fail "the ship summary stayed after SHIP INFO"
echo "ship info: the middle of the screen $map_lum, with the summary $panel_lum"

# PASS TIME runs a turn under its banner, PASSING TIME across the middle of the map,
# shown for a moment only: white letters where the picture before had none.
shot; cp "$work/shot.ppm" "$work/before.ppm"
passed=0
for clicks in 1 2; do
  [ $clicks = 1 ] || { retried "PASS TIME showed no turn banner: clicked again"; answer_events; }
  click_and_see $PASS_TIME 10 banner "$work/before.ppm" && { passed=1; break; }
done
[ $passed = 1 ] || fail "PASS TIME showed no turn banner"
cp "$work/seen.ppm" "$work/shot.ppm"; keep_shot passing_time
echo "pass time: the turn's banner shown"
answer_events
settle >/dev/null || fail "the turn did not end"

# A patrol may catch the ship right then: its menu waits for an answer before
# play can end, so answer it and press Escape again.
to_summary || fail "no summary after Escape"
keep_shot summary
click $CONTINUE
wait_hover $TITLE_EXIT 90 || fail "no title screen after the summary"
click $TITLE_EXIT
wait_exit 60 || fail "the game did not exit after EXIT"
[ "$status" = 0 ] || fail "exit status $status"

# A clean run logs the two gamepad lines (the name is whatever the system
# reports), each followed by an empty line, and at error level nothing else
# but the hunting patrols' trace.
log_lines
awk 'NR == 1 && /^Gamepad name = / { next }
     NR == 3 && /^Axis count   = 0$/ { next }
     (NR == 2 || NR == 4) && /^$/ { next }
     NR > 4 && /^Hunting\. Ship [0-9]+ going to node -?[0-9]+$/ { next }
     { bad = 1; print "unexpected log line " NR ": " $0 }
     END { exit bad || NR < 4 }' "$work/log.txt" || fail "the log holds more than a clean run logs"
echo "PASS: played, traded, ship info, passed time, summary, EXIT with status 0, clean log"
