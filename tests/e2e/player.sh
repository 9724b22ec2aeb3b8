# player.sh -- a player's hands and eyes on the virtual display, for the
# end-to-end tests: mouse and keys through xdotool, screenshots through
# ImageMagick, and the eye tool to read them. Sourced by the e2e scripts.
#
# NOTES: the game samples input once a frame, and under software GL a frame
# may take a tenth of a second or more, so every press is held for a while
# before it is let go. Every wait is bounded.
#
# Needs: $work (a scratch folder), $eye (the eye tool), DISPLAY.

hold=${ZV_E2E_HOLD:-0.35}

shot() {   # screenshot of the whole display to $work/shot.ppm
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
}

keep_shot() {   # keep the last screenshot under a name, for a failing test's reader
  convert "$work/shot.ppm" "${ZV_E2E_KEEP:-$work}/$1.png" 2>/dev/null
}

point() {   # a move the window sees: the pointer may already be there
  xdotool mousemove "$(($1 + 3))" "$2"; sleep 0.05; xdotool mousemove "$1" "$2"
}

click() {   # left click at X Y, held across frames
  point "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep "$hold"; xdotool mouseup 1; sleep 0.2
}

press() {   # a key held across frames
  xdotool keydown "$1"; sleep "${2:-$hold}"; xdotool keyup "$1"; sleep 0.2
}

hovered() {   # is the game waiting for a click at X Y? (the item glows)
  point "$1" "$2"; sleep 0.3; shot
  "$eye" hover "$work/shot.ppm" "$1" "$2" >/dev/null
}

wait_for() {   # wait up to SECONDS for COMMAND... to succeed, the game still running
  local seconds=$1 start=$SECONDS
  shift
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    if ! game_alive; then wait "$pid"; fail "the game ended by itself (status $?)"; fi
    "$@" && return 0
    sleep 0.5
  done
  return 1
}

# A menu item waits for a click at X Y: it glows under the pointer and across
# its whole bar (the map's orange planets can glow under the pointer alone).
item_up() {
  hovered "$1" "$2" && "$eye" bar "$work/shot.ppm" "$2" >/dev/null
}

wait_item() { wait_for "$3" item_up "$1" "$2"; }   # X Y SECONDS: a menu item at X Y

wait_hover() { wait_for "$3" hovered "$1" "$2"; }   # X Y SECONDS: a clickable item at X Y

# The summary is up: its CONTINUE glows and there is no PASS TIME button. (The
# play screen's crew icons, under CONTINUE's place, can share its glow colour.)
summary_up() {
  hovered $CONTINUE && ! hovered $PASS_TIME
}

wait_summary() { wait_for "$1" summary_up; }   # SECONDS

game_alive() { kill -0 "$pid" 2>/dev/null; }

wait_exit() {   # wait up to SECONDS for the game to end; sets $status
  local seconds=$1 start=$SECONDS
  while game_alive && [ $((SECONDS - start)) -lt "$seconds" ]; do sleep 0.2; done
  if game_alive; then kill -9 "$pid"; wait "$pid" 2>/dev/null; status=killed; return 1; fi
  wait "$pid"; status=$?
  return 0
}

fail() {
  echo "FAIL: $*"
  [ -f "$work/shot.ppm" ] && convert "$work/shot.ppm" "${ZV_E2E_KEEP:-$work}/failed_${ZV_TEST_NAME:-$(basename "$0" .sh)}.png" 2>/dev/null
  [ -n "${pid:-}" ] && game_alive && kill -9 "$pid"
  [ -f "$work/settle.log" ] && { echo "-- what the camera waits saw (end)"; tail -12 "$work/settle.log"; }
  [ -f "$work/__LOG.txt" ] && { echo "-- __LOG.txt"; head -40 "$work/__LOG.txt"; }
  [ -f "$work/game.out" ] && { echo "-- game output (end)"; tail -15 "$work/game.out"; }
  exit 1
}

# Fixed places: the title items, the summary's CONTINUE, the two screen buttons,
# and the item column of the menus at the upper left (box from x 600, items
# 85 high, one every 102; the one-item event menus have their OK lower down).
TITLE_START="640 696"; TITLE_EXIT="640 901"; CONTINUE="640 966"
PASS_TIME="80 976"; SHIP_INFO="1200 976"
ITEM_0="660 162"; ITEM_1="660 264"; ITEM_2="660 367"; UPGRADE_LEAVE="660 532"; EVENT_OK="660 522"

start_game() {   # start the executable in $work; sets $pid
  rm -f "$work/__LOG.txt"   # a log copied from the run folder is not this game's
  local try
  for try in 1 2 3; do
    (cd "$work" && exec ./zorvantis >game.out 2>&1) &
    pid=$!
    sleep 1
    # A busy virtual display now and then refuses a connection; that is not the game's doing.
    game_alive || ! grep -q "Failed to open display" "$work/game.out" && return 0
    wait "$pid"
    echo "the display refused the game's window (try $try)" >&2
    sleep 2
  done
}

title_to_play() {   # from the title screen into play; the CRT pass off so the eye sees straight
  wait_hover $TITLE_START 90 || fail "no START GAME on the title screen"
  click $TITLE_START
  wait_hover $PASS_TIME 60 || fail "the play screen did not come"
  point 640 300
  press F2
}
