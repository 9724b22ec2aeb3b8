# player.sh -- a player's hands and eyes on the virtual display, for the
# end-to-end tests: mouse and keys through xdotool, screenshots through
# ImageMagick, and the eye tool to read them. Sourced by the e2e scripts.
#
# NOTES: a click is a press and a release sent back to back, as a touchpad's
# tap sends it: the game must count it however short, even when both fall
# between two frames (under software GL a frame may take a tenth of a second or
# more). held_click and press hold the button or key across frames, as a hand
# does. Every wait is bounded.
#
# Needs: $work (a scratch folder), $eye (the eye tool), DISPLAY.
# ZV_E2E_GAME: the command that starts the game in $work (./zorvantis; the
# Windows build's tests give "wine ./zorvantis.exe"). ZV_E2E_LOG_EOL: how the
# log's lines end, lf or crlf (a Windows program writes its text files so).

hold=${ZV_E2E_HOLD:-0.35}

# The top left corner of the game's picture on the display: 0 0 when the
# display is the window's size, found by start_game under ZV_E2E_FIND_WINDOW
# (a larger display, the window centred on it). Every place below is the
# picture's own; point and shot add the corner.
ox=0; oy=0

shot() {   # screenshot of the game's picture to $work/shot.ppm
  if [ "$ox$oy" = 00 ]; then
    import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
  else
    import -window root -crop "1280x1024+$ox+$oy" +repage -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
  fi
}

keep_shot() {   # keep the last screenshot under a name, for a failing test's reader
  convert "$work/shot.ppm" "${ZV_E2E_KEEP:-$work}/$1.png" 2>/dev/null
}

point() {   # a move the window sees: the pointer may already be there
  xdotool mousemove "$(($1 + ox + 3))" "$(($2 + oy))"; sleep 0.05; xdotool mousemove "$(($1 + ox))" "$(($2 + oy))"
}

click() {   # left click at X Y, released at once
  point "$1" "$2"; sleep 0.2
  xdotool click 1; sleep 0.2
}

held_click() {   # left click at X Y, held across frames
  point "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep "$hold"; xdotool mouseup 1; sleep 0.2
}

tap() {   # a key pressed and released at once
  xdotool key "$1"; sleep 0.2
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

# The log's lines, their ends checked and taken off: every line ends in CR LF
# on Windows and in LF alone elsewhere.
log_lines() {
  [ -f "$work/__LOG.txt" ] || fail "no __LOG.txt beside the game"
  if [ "${ZV_E2E_LOG_EOL:-lf}" = crlf ]; then
    awk '!/\r$/ { bad = 1 } END { exit bad }' "$work/__LOG.txt" || fail "a log line does not end in CR LF"
  else
    ! grep -q $'\r' "$work/__LOG.txt" || fail "a CR in the log"
  fi
  tr -d '\r' <"$work/__LOG.txt" >"$work/log.txt"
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

# A retry inside the test (another game, another node, a key pressed again) is named: CTest
# shows nobody a passing test's output, so each also goes to retries.txt in the test's own
# folder, which scripts/run_tests.sh lists at the end of the run. To stderr: callers capture stdout.
retried() {
  echo "tried again: $*" >&2
  echo "$*" >>"${ZV_TEST_DIR:-$work}/retries.txt"
}

shot_as() {   # as shot, to the file given
  if [ "$ox$oy" = 00 ]; then
    import -window root -depth 8 "ppm:$1" 2>/dev/null
  else
    import -window root -crop "1280x1024+$ox+$oy" +repage -depth 8 "ppm:$1" 2>/dev/null
  fi
}

# Clicks X Y while screenshots are taken one after another in the background for up to
# SECONDS, so that a picture the game shows only for a moment (a turn's banner, gone in
# well under a second) is seen whatever the click's own waits. True as soon as one of them
# answers the eye's QUESTION with yes; the first such picture is kept as $work/seen.ppm.
click_and_see() {   # X Y SECONDS QUESTION [its arguments after the screenshot...]
  local x=$1 y=$2 seconds=$3 question=$4 k=1 watcher
  shift 4
  rm -f "$work"/seen_*.ppm "$work/seen.ppm"
  ( local end=$((SECONDS + seconds)) n=0
    while [ $SECONDS -lt $end ]; do n=$((n + 1)); shot_as "$work/seen_$n.tmp" && mv "$work/seen_$n.tmp" "$work/seen_$n.ppm"; done ) &
  watcher=$!
  click "$x" "$y"
  while :; do
    if [ -f "$work/seen_$k.ppm" ]; then
      if "$eye" "$question" "$work/seen_$k.ppm" "$@" >/dev/null; then
        mv "$work/seen_$k.ppm" "$work/seen.ppm"; kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null
        rm -f "$work"/seen_*.ppm "$work"/seen_*.tmp; return 0
      fi
      rm -f "$work/seen_$k.ppm"; k=$((k + 1)); continue
    fi
    kill -0 "$watcher" 2>/dev/null || [ -f "$work/seen_$k.ppm" ] || break
    sleep 0.02
  done
  wait "$watcher" 2>/dev/null
  rm -f "$work"/seen_*.tmp
  return 1
}

# Fixed places: the title items, the summary's CONTINUE, the two screen buttons,
# and the item column of the menus at the upper left (box from x 600, items
# 85 high, one every 102; the one-item event menus have their OK lower down).
TITLE_START="640 696"; TITLE_EXIT="640 901"; CONTINUE="640 966"
PASS_TIME="80 976"; SHIP_INFO="1200 976"
ITEM_0="660 162"; ITEM_1="660 264"; ITEM_2="660 367"; UPGRADE_LEAVE="660 532"; EVENT_OK="660 522"

# At rest: shown, and in the same place three times running a second apart
# (Wine shows a new window at the top left first, then centres it).
find_window() {   # sets ox, oy
  local seen="" now same=0 start=$SECONDS
  while [ $((SECONDS - start)) -lt 90 ]; do
    game_alive || return 0   # the caller's next wait reports the end
    now=$(xdotool search --onlyvisible --name '^ZORVANTIS v3\.00$' getwindowgeometry --shell 2>/dev/null |
          awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { printf "%s ", $2 }')
    if [ -n "$now" ] && [ "$now" = "$seen" ]; then same=$((same + 1)); else same=0; fi
    if [ $same -ge 2 ]; then
      local w h
      read -r ox oy w h <<<"$now"
      echo "the game's window: ${w}x$h at $ox $oy" >&2
      [ "${w}x$h" = 1280x1024 ] || fail "the game's window is ${w}x$h, not 1280x1024"
      return 0
    fi
    seen=$now
    sleep 1
  done
  fail "the game's window never came to rest"
}

start_game() {   # start the executable in $work; sets $pid
  # A log from an earlier run: the game must start its own afresh (checked by
  # the callers that read the log whole, and by its line ends on Windows).
  echo "a line from an earlier run" >"$work/__LOG.txt"
  local try game
  read -ra game <<<"${ZV_E2E_GAME:-./zorvantis}"
  for try in 1 2 3; do
    (cd "$work" && exec setpriv --pdeathsig KILL -- "${game[@]}" >game.out 2>&1) &
    pid=$!
    sleep 1
    # A busy virtual display now and then refuses a connection; that is not the game's doing.
    if game_alive || ! grep -q "Failed to open display" "$work/game.out"; then
      [ -z "${ZV_E2E_FIND_WINDOW:-}" ] || find_window
      return 0
    fi
    wait "$pid"
    retried "the display refused the game's window (try $try)"
    sleep 2
  done
}

title_to_play() {   # from the title screen into play; the CRT pass off so the eye sees straight
  wait_hover $TITLE_START 90 || fail "no START GAME on the title screen"
  click $TITLE_START
  wait_hover $PASS_TIME 60 || fail "the play screen did not come"
  point 640 300
  tap F2
}

# A clean run logs the two gamepad lines (the name is whatever the system
# reports), each followed by an empty line, and at error level nothing else
# but the hunting patrols' trace.
log_is_clean() {
  awk 'NR == 1 && /^Gamepad name = / { next }
       NR == 3 && /^Axis count   = 0$/ { next }
       (NR == 2 || NR == 4) && /^$/ { next }
       NR > 4 && /^Hunting\. Ship [0-9]+ going to node -?[0-9]+$/ { next }
       { bad = 1; print "unexpected log line " NR ": " $0 }
       END { exit bad || NR < 4 }' "$work/__LOG.txt"
}
