# player.sh -- a player's hands and eyes on the virtual display, for the
# end-to-end tests: mouse and keys through xdotool, screenshots through
# ImageMagick, the eye tool to read them, and the game's own word on where
# things are. Sourced by the e2e scripts.
#
# NOTES: the tests play zorvantis_probe, the player's game on a galaxy the
# test chooses (its seed), which writes its state to $work/state.txt after
# every frame (tests/probe/probe.cpp lists the lines). A test asks the state
# where to click and waits for the state its action must bring; the eye then
# checks that the picture shows it. Each action is done once: when the state
# does not come, the test fails and names the action.
#
# A click is a press and a release sent back to back, as a touchpad's tap
# sends it: the game must count it however short, even when both fall between
# two frames. held_click and press hold the button or key across frames, as a
# hand does. Every wait is bounded.
#
# Needs: $work (a scratch folder), $eye (the eye tool), DISPLAY.
# ZV_E2E_GAME: the command that starts the player's game in $work (./zorvantis;
# the Windows build's tests give "wine ./zorvantis.exe"), ZV_E2E_PROBE the probe
# ("wine ./zorvantis_probe.exe"). ZV_E2E_LOG_EOL: how the log's lines end, lf or
# crlf (a Windows program writes its text files so).

hold=${ZV_E2E_HOLD:-0.35}

# The top left corner of the game's window on the display: 0 0 when the
# display is the window's size, found by start_game under ZV_E2E_FIND_WINDOW
# (a larger display, the window centred on it). Every place below is the
# picture's own; point and shot add the corner.
ox=0; oy=0

shot() { shot_as "$work/shot.ppm"; }   # screenshot of the game's picture to $work/shot.ppm

shot_as() {   # as shot, to the file given
  picture_filled
  if [ "$ox$oy" = 00 ]; then
    import -window root -depth 8 "ppm:$1" 2>/dev/null
  else
    import -window root -crop "1280x1024+$ox+$oy" +repage -depth 8 "ppm:$1" 2>/dev/null
  fi
  done_looking
}

# A probe started with --fill-when-looked fills its frames in one pixel unless the test looks
# (its NOTES): picture_filled asks for whole frames and waits until one drawn since is on the
# screen, or the game is held on one; done_looking ends the ask, unless keep_looking made it.
# Other games draw every frame whole, and these do nothing.
fill_when_looked=; looking_kept=
picture_filled() {
  [ -n "$fill_when_looked" ] || return 0
  local asked
  : >"$work/state.txt.look"
  # The caller's look stays the one its questions are answered from.
  cp "$work/now.txt" "$work/looked.txt" 2>/dev/null
  look; asked=$(frame)
  if ! { game_paused && [ "$(state_get filled)" = 1 ]; }; then
    wait_state 10 eval '[ "$(state_get filled)" = 1 ] && frames_since '"$asked"' 1' ||
      fail "no frame filled in full within 10 s of asking for one (frame $asked, then $(frame))"
  fi
  cp "$work/looked.txt" "$work/now.txt" 2>/dev/null
}
done_looking() { [ -n "$looking_kept" ] || rm -f "$work/state.txt.look"; }
keep_looking() {   # whole frames from now until stop_looking, for a held frame's photograph
  [ -n "$fill_when_looked" ] || return 0
  looking_kept=1; : >"$work/state.txt.look"
}
stop_looking() { looking_kept=; rm -f "$work/state.txt.look"; }

keep_shot() {   # keep the last screenshot under a name, for a failing test's reader
  convert "$work/shot.ppm" "${ZV_E2E_KEEP:-$work}/$1.png" 2>/dev/null
}

# --- What the game says -------------------------------------------------------

# One frame of the state, copied so that every question about one look is
# answered from the same frame. False until the game has written one.
look() { cp "$work/state.txt" "$work/now.txt" 2>/dev/null; }

state_get() {   # KEY: the values of the looked-at state's line KEY (probe.cpp lists the keys)
  awk -v k="$1" '$1 == k { $1 = ""; print substr($0, 2); exit }' "$work/now.txt" 2>/dev/null
}

# Where the game says a button, item or choice is (place.NAME, probe.cpp): its middle, "X Y"
# in picture pixels, empty when it is not shown. NAME e.g. button.pass_time, title.exit,
# summary.continue, menu.5.item.2.
place() {
  state_get "place.$1" | awk 'NF == 4 { printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}

node_at() {   # N: "X Y" of node N in picture pixels, when it is on the picture
  state_get "node.$1" | cut -d' ' -f1,2
}

# Waits up to SECONDS for COMMAND... to hold of a fresh look at the state, the
# game still running.
wait_state() {
  local seconds=$1 start=$SECONDS
  shift
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    if ! game_alive; then wait "$pid"; fail "the game ended by itself (status $?)"; fi
    look && "$@" && return 0
    sleep 0.1
  done
  return 1
}

# States to wait for, each a question about the last look.
screen_is() { [ "$(state_get screen)" = "$1" ]; }                   # 0 title, 2 play, 3 summary
fade_clear() { [ "$(state_get fade)" = 0.00 ]; }
menu_shown() { [[ " $(state_get menus) " == *" $1 "* ]]; }         # M: menu slot M drawn
menu_waits() { menu_shown "$1" && [ "$(state_get modal)" = 1 ]; }   # M: menu M waits for a click
menu_item_is() { menu_waits "$1" && [ "$(state_get item)" = "$2" ]; }   # M I: ... item I under the pointer
no_menu() { [ -z "$(state_get menus)" ] && [ "$(state_get menu)" = -1 ]; }
button_is() { [ "$(state_get button)" = "$1" ]; }            # B: screen button B lit
ship_at() { [ "$(state_get ship.node) $(state_get ship.moving)" = "$1 0" ]; }   # N: at rest at node N
turns_are() { [ "$(state_get turns)" = "$1" ]; }
crt_is() { [ "$(state_get crt)" = "$1" ]; }
frame() { state_get frame; }
frames_since() { [ "$(frame)" -ge $(($1 + ${2:-2})) ] 2>/dev/null; }   # F [N]: N frames drawn since frame F

# The ship summary is open all the way (its closing click counts only then).
summary_open() { [ "$(state_get menu) $(state_get open)" = "$SHIP_SUMMARY 1.00" ]; }

# Play waits for the player: the play screen, its fade-in over, no menu.
play_waits() { screen_is 2 && fade_clear && no_menu && [ "$(state_get event)" = 0 ]; }

# The camera came to rest: the same place (within a pixel) in two frames.
camera_was=""
camera_still() {
  local now="$(frame) $(state_get camera)"
  local was=$camera_was
  camera_was=$now
  [ -n "$was" ] && awk -v a="$was" -v b="$now" 'BEGIN { split(a, p); split(b, q)
    exit !(p[1] != q[1] && (p[2] - q[2]) ^ 2 <= 1 && (p[3] - q[3]) ^ 2 <= 1 && p[4] == q[4]) }'
}

# The plain nodes in the picture, clear of the HUD's rows and of every button or item the
# game places (place.*, with a marker's reach around it), with no ship on them, as
# "X Y X Y ...": where the eye must find a node marker.
plain_nodes() {
  awk '$1 ~ /^vessel[.]/ { taken[$3] = 1 }
       $1 ~ /^place[.]/ { px[++places] = $2 - 20; py[places] = $3 - 20; pr[places] = $2 + $4 + 20; pb[places] = $3 + $5 + 20 }
       $1 ~ /^node[.]/ && $4 == 0 && !(substr($1, 6) in taken) && $2 > 40 && $2 < 1240 && $3 > 60 && $3 < 900 {
         nodes[++count] = $2 " " $3 }
       END { for (i = 1; i <= count; i++) { split(nodes[i], a, " "); hidden = 0
               for (k = 1; k <= places; k++) hidden = hidden || (a[1] > px[k] && a[1] < pr[k] && a[2] > py[k] && a[2] < pb[k])
               if (!hidden) printf "%s %s ", a[1], a[2] } }' "$work/now.txt"
}

# The eye finds a node marker wherever the state puts a plain node.
map_as_told() {
  local places; places=$(plain_nodes)
  [ -n "$places" ] || { echo "no plain node in view to look at" >&2; return 1; }
  shot
  "$eye" marker "$work/shot.ppm" $places >"$work/markers.txt"
}

# --- The galaxies the tests play ------------------------------------------------

# SEED: sets SEED and, for each fact tests/probe/galaxies.txt holds of that galaxy, SEED_ and
# its upper-case name (SEED_HOME SEED_PLANET SEED_NEAR ...).
galaxy() {
  local facts
  facts=$(awk -v s="$1" '$1 == s { printf "SEED_%s=%s ", toupper($2), $3 }' "$(dirname "${BASH_SOURCE[0]}")/../probe/galaxies.txt")
  [ -n "$facts" ] || fail "tests/probe/galaxies.txt knows nothing of seed $1"
  SEED=$1
  eval "$facts"
}

# The ship where the seed puts it at the start.
ship_at_home() {
  look
  [ "$(state_get ship.node)" = "$SEED_HOME" ] || fail "seed $SEED: the ship is not at node $SEED_HOME ($(state_get ship.node))"
}

# --- A player's hands ---------------------------------------------------------

# Display pixels of picture pixels X Y: the state tells where the picture lies
# in the window, the window lies at ox oy.
display_xy() {
  awk -v x="$1" -v y="$2" -v ox="$ox" -v oy="$oy" -v r="$(state_get picture)" 'BEGIN {
    split(r, p); if (p[3] == "") { p[1] = 0; p[2] = 0; p[3] = 1280; p[4] = 1024 }
    printf "%d %d\n", ox + p[1] + x * p[3] / 1280, oy + p[2] + y * p[4] / 1024 }'
}

point() {   # X Y in picture pixels: a move the window sees (the pointer may already be there)
  local x y
  read -r x y <<<"$(display_xy "$1" "$2")"
  xdotool mousemove "$((x + 3))" "$y" mousemove "$x" "$y"
}

# The pointer to X Y, then a bounded wait until the game has drawn frames with
# it there (READY..., a state, when given: the item or button lit under it).
aim() {   # WHAT X Y [READY...]
  local what=$1 x=$2 y=$3 f
  shift 3
  look; f=$(frame)
  point "$x" "$y"
  if [ $# -gt 0 ]; then
    wait_state 20 "$@" || fail "$what: not lit under the pointer at $x,$y ($*)"
  else
    wait_state 20 frames_since "$f" 2 || fail "$what: the game drew no frame with the pointer at $x,$y"
  fi
}

click() { xdotool click 1; }   # a press and a release back to back, where the pointer is

held_click() {   # a left press held across frames, where the pointer is
  xdotool mousedown 1; sleep "$hold"; xdotool mouseup 1
}

tap() { xdotool key "$1"; }   # a key pressed and released back to back

press() {   # a key held across frames
  xdotool keydown "$1"; sleep "${2:-$hold}"; xdotool keyup "$1"
}

# --- Whole actions, each done once and checked --------------------------------

# The menus and screen buttons a test names; where each lies the state tells (place).
TITLE_MENU=30; CONTINUE_MENU=31; SHIP_SUMMARY=9; TRADE_MENU=5
BUTTON_PASS_TIME=0; BUTTON_SHIP_INFO=1
TITLE_ITEMS=(start_game tutorial exit)   # the title's choices, top to bottom

# Sets x y to the middle of place NAME in the last look; fails naming WHAT when not shown.
place_xy() {   # WHAT NAME
  read -r x y <<<"$(place "$2")"
  [ -n "$y" ] || fail "$1: the game shows no place.$2"
}

title_item() {   # ITEM NAME: one click on a title item, lit in the state and glowing in the picture; sets x y
  local x y
  wait_state 90 menu_waits $TITLE_MENU || fail "no title menu waiting for a click"
  place_xy "$2" "title.${TITLE_ITEMS[$1]}"
  aim "$2" "$x" "$y" menu_item_is $TITLE_MENU "$1"
  wait_for 5 glows "$x" "$y" || fail "$2 is lit in the game's state but does not glow at $x,$y"
  click
  clicked_at="$x,$y"
}

title_to_play() {   # START GAME, and play waits; the CRT pass off so the eye sees straight
  title_item 0 "START GAME"
  wait_state 60 play_waits || fail "no play screen after one click on START GAME at $clicked_at"
  crt_off
}

crt_off() {   # F2, held as a hand holds it; the state says the CRT pass is off
  aim "the map" 640 300
  press F2
  wait_state 10 crt_is 0 || fail "the CRT pass is still on after one press of F2"
}

# Escape, held as a hand holds it: the play ends and the summary waits.
escape_to_summary() {
  press Escape
  wait_state 45 menu_waits $CONTINUE_MENU || fail "no summary waiting for CONTINUE after one press of Escape"
  [ "$(state_get screen)" = 3 ] || fail "CONTINUE waits, but not on the summary screen"
}

continue_to_title() {   # CONTINUE clicked once: the title comes back
  local x y
  place_xy CONTINUE summary.continue
  aim CONTINUE "$x" "$y" menu_item_is $CONTINUE_MENU 0
  click
  wait_state 60 eval 'screen_is 0 && menu_waits $TITLE_MENU' || fail "no title after one click on CONTINUE at $x,$y"
}

exit_from_title() {   # EXIT clicked once: the game ends with status 0
  title_item 2 EXIT
  wait_exit 60 || fail "the game did not exit after one click on EXIT at $clicked_at"
  [ "$status" = 0 ] || fail "exit status $status after EXIT"
}

glows() {   # X Y: the eye sees a menu item or button glow under the pointer there
  shot
  "$eye" hover "$work/shot.ppm" "$1" "$2" >/dev/null
}

# The player's own binary (the release tests) tells nothing of its state: there the eye
# alone says that a menu item waits under the pointer. The pointer is moved there once, its
# window shown; then only the picture is looked at until the item glows.
wait_hover() {   # WHAT X Y SECONDS
  point "$2" "$3"
  wait_for "$4" glows "$2" "$3" || fail "$1 does not glow under the pointer at $2,$3 within $4 s of one move there"
}

# The places of the title's choices, from the probe of the same build: the player's own game
# tells nothing of its state, and its title is the probe's picture. Sets TITLE_START and
# TITLE_EXIT ("X Y"). The probe runs in a folder of its own, with a HOME of its own, so its log
# is never taken for the game's; it needs the display and the build's run folder (ZV_RUN_DIR).
title_places_from_probe() {
  local dir=${ZV_TEST_DIR:?}/probe_places probe_pid f start=$SECONDS
  mkdir -p "$dir/home"
  for f in gfx shaders sfx zorvantis_probe; do ln -sfn "${ZV_RUN_DIR:?}/$f" "$dir/$f"; done
  (cd "$dir" && exec setpriv --pdeathsig KILL -- env HOME="$dir/home" ./zorvantis_probe 1 state.txt --one-pixel-fill >probe.out 2>&1) &
  probe_pid=$!
  until grep -qx 'modal 1' "$dir/state.txt" 2>/dev/null && grep -q '^place[.]title[.]exit ' "$dir/state.txt"; do
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended before its title showed ($(tail -3 "$dir/probe.out"))"
    [ $((SECONDS - start)) -lt 90 ] || { kill -9 "$probe_pid"; fail "the probe showed no title within 90 s"; }
    sleep 0.2
  done
  cp "$dir/state.txt" "$dir/now.txt"
  TITLE_START=$(work=$dir place title.start_game); TITLE_EXIT=$(work=$dir place title.exit)
  kill -9 "$probe_pid"; wait "$probe_pid" 2>/dev/null
  [ -n "$TITLE_START" ] && [ -n "$TITLE_EXIT" ] || fail "the probe's title gave no places for START GAME and EXIT"
}

wait_for() {   # wait up to SECONDS for COMMAND... to succeed, the game still running
  local seconds=$1 start=$SECONDS
  shift
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    if ! game_alive; then wait "$pid"; fail "the game ended by itself (status $?)"; fi
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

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
  [ -f "$work/now.txt" ] && { echo "-- the game's state at the last look"; grep -v '^node[.]' "$work/now.txt"; }
  [ -f "$work/__LOG.txt" ] && { echo "-- __LOG.txt"; head -40 "$work/__LOG.txt"; }
  [ -f "$work/game.out" ] && { echo "-- game output (end)"; tail -15 "$work/game.out"; }
  exit 1
}

# A retry for the environment (a display that refused the window), never for the game: named
# on stderr and in retries.txt in the test's own folder, which scripts/run_tests.sh lists at
# the end of the run (CTest shows nobody a passing test's output).
retried() {
  echo "tried again: $*" >&2
  echo "$*" >>"${ZV_TEST_DIR:-$work}/retries.txt"
}

# The game waits between two frames while $work/state.txt.hold exists, after the first frame
# whose state holds the file's line (the probe's NOTES), that frame on the screen: time to
# photograph a passing moment. release_game lets it run on.
hold_at() { printf '%s\n' "$1" >"$work/state.txt.hold"; }   # LINE
game_paused() { grep -qx paused "$work/now.txt"; }
release_game() { rm -f "$work/state.txt.hold"; }

# PASS TIME clicked once: one turn passes under its banner, PASSING TIME across the middle
# of the map (white letters where the picture before had none). The game is held still on
# the first frame that draws the banner at full strength, for the eye.
pass_time() {
  local turns x y
  wait_state 20 play_waits || fail "play does not wait for the player before PASS TIME"
  turns=$(state_get turns)
  place_xy "PASS TIME" button.pass_time
  aim "PASS TIME" "$x" "$y" button_is $BUTTON_PASS_TIME
  shot; cp "$work/shot.ppm" "$work/before.ppm"
  keep_looking
  hold_at "banner 3 1.00"
  click
  wait_state 20 game_paused || { release_game; fail "no frame drew the PASSING TIME banner at full strength after one click on PASS TIME at $x,$y"; }
  shot
  release_game
  stop_looking
  keep_shot passing_time
  "$eye" banner "$work/shot.ppm" "$work/before.ppm" || fail "the game draws the PASSING TIME banner, but the picture does not show it"
  wait_state 30 eval 'turns_are $((turns + 1)) && play_waits' || fail "no turn passed after one click on PASS TIME (turns $turns)"
  echo "pass time: turn $((turns + 1)) passed under its banner"
}

# The camera at rest and the eye finding the map where the state puts it.
map_at_rest() {   # WHEN: for the report
  camera_was=""
  wait_state 30 camera_still || fail "$1: the camera did not come to rest"
  map_as_told || { cat "$work/markers.txt"; keep_shot map_not_as_told; fail "$1: the picture does not show the nodes where the game says"; }
}

# Node N clicked once: it is chosen and its route shown. Sets nx ny, where it was clicked,
# and from, the ship's node.
choose_node() {
  local n=$1
  look
  from=$(state_get ship.node)
  read -r nx ny <<<"$(node_at "$n")"
  [ -n "$nx" ] || fail "node $n is not on the picture"
  aim "node $n" "$nx" "$ny"
  click
  wait_state 10 eval '[ "$(state_get route.selected) $(state_get route.dest) $(state_get route.travel)" = "$n $n -1" ]' || fail "node $n was not chosen after one click at $nx,$ny"
}

# The chosen node N clicked a second time: the ship sets off for it.
set_off() {
  local n=$1
  click
  wait_state 10 eval '[ "$(state_get route.travel)" = "$n" ] || [ "$(state_get ship.node)" != "$from" ]' ||
    fail "no journey to node $n after the second click at $nx,$ny"
}

# A journey to node N, each click once: chosen, set off, arrived, the camera with the ship.
travel_to() {
  local n=$1
  choose_node "$n"
  set_off "$n"
  wait_state 60 eval 'ship_at $n && play_waits' || fail "the ship did not arrive at node $n"
  map_at_rest "at node $n"
  echo "journey: the ship arrived at node $n; the eye finds the map where the game says"
}

# SHIP INFO clicked once opens the ship's summary: the game's state shows its menu, and the
# picture a dark panel with its rows of words where the map was. Clicked once more, it
# closes: play waits again and the map is back as it was.
SUMMARY_ROWS="640 180 580 150"   # the panel's rows of words, picture pixels
ship_info_open_and_shut() {
  local x y
  wait_state 20 play_waits || fail "play does not wait for the player before SHIP INFO"
  place_xy "SHIP INFO" button.ship_info
  aim "SHIP INFO" "$x" "$y" button_is $BUTTON_SHIP_INFO
  shot; cp "$work/shot.ppm" "$work/map.ppm"
  click
  wait_state 20 summary_open || fail "SHIP INFO did not open after one click at $x,$y"
  # The panel fades in over a few frames; its words are there once it is up.
  wait_for 10 eval 'shot && "$eye" panel "$work/shot.ppm" "$work/map.ppm" $SUMMARY_ROWS >"$work/panel.txt"' ||
    { cat "$work/panel.txt"; keep_shot ship_info; fail "SHIP INFO: the game shows the ship summary, but the picture has no panel of words"; }
  keep_shot ship_info
  echo "ship info: opened ($(cat "$work/panel.txt"))"
  click
  wait_state 20 play_waits || fail "SHIP INFO did not close after one more click at $x,$y"
  wait_for 10 eval 'shot && map_back' ||
    { keep_shot ship_info_closed; fail "SHIP INFO closed in the game's state, but the picture still differs from the map ($(cat "$work/panel.txt"))"; }
  echo "ship info: closed, the map back ($(cat "$work/panel.txt"))"
}

# The panel's place judged as it was when open (eye panel, against the map before it opened):
# no new letters there, and as bright as the map within a tenth. A veil left with words on it,
# or a dark one without, is still the panel.
map_back() {
  "$eye" panel "$work/shot.ppm" "$work/map.ppm" $SUMMARY_ROWS >"$work/panel.txt"
  awk '{ now = $3; was = $5; gsub(/[^0-9.]/, "", was); letters = $8 }
       END { exit !(letters < 0.01 && (now - was) ^ 2 <= (was / 10) ^ 2) }' "$work/panel.txt"
}

# The game's window once shown and at rest: the same place and size three looks running,
# half a second apart (Wine shows a new window at the top left first, then centres it). Sets
# wid, its X id, and wx wy ww wh, where it lies on the display. Waits up to SECONDS (90).
find_window() {
  local seen="" now same=0 start=$SECONDS
  while [ $((SECONDS - start)) -lt "${1:-90}" ]; do
    game_alive || fail "the game ended before its window showed"
    now=$(xdotool search --onlyvisible --name '^ZORVANTIS v3\.00$' 2>/dev/null | head -n 1)
    [ -n "$now" ] && now="$now $(xdotool getwindowgeometry --shell "$now" 2>/dev/null |
                                 awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { printf "%s ", $2 }')"
    if [ -n "$now" ] && [ "$now" = "$seen" ]; then same=$((same + 1)); else same=0; fi
    if [ $same -ge 2 ]; then
      read -r wid wx wy ww wh <<<"$now"
      echo "the game's window: ${ww}x$wh at $wx $wy" >&2
      return 0
    fi
    seen=$now
    sleep 0.5
  done
  fail "the game's window never showed and came to rest"
}

start_probe() {   # SEED [--one-pixel-fill | --fill-when-looked]: the probe on that seed's galaxy, its state in $work/state.txt; sets $pid
  rm -f "$work/state.txt" "$work/now.txt" "$work/state.txt.hold" "$work/state.txt.look"
  fill_when_looked=; [ "${2:-}" = --fill-when-looked ] && fill_when_looked=1
  game_command="${ZV_E2E_PROBE:-./zorvantis_probe} $1 state.txt ${2:-}"
  start_game
  wait_state 90 screen_is 0 || fail "the game wrote no state"
}

start_game() {   # start the executable in $work; sets $pid
  # A log from an earlier run: the game must start its own afresh (checked by
  # the callers that read the log whole, and by its line ends on Windows).
  echo "a line from an earlier run" >"$work/__LOG.txt"
  local try game
  read -ra game <<<"${game_command:-${ZV_E2E_GAME:-./zorvantis}}"
  for try in 1 2 3; do
    (cd "$work" && exec setpriv --pdeathsig KILL -- "${game[@]}" >game.out 2>&1) &
    pid=$!
    sleep 1
    # A busy virtual display now and then refuses a connection; that is not the game's doing.
    if game_alive || ! grep -q "Failed to open display" "$work/game.out"; then
      if [ -n "${ZV_E2E_FIND_WINDOW:-}" ]; then
        find_window
        [ "${ww}x$wh" = 1280x1024 ] || fail "the game's window is ${ww}x$wh, not 1280x1024"
        ox=$wx; oy=$wy
      fi
      return 0
    fi
    wait "$pid"
    retried "the display refused the game's window (try $try)"
    sleep 2
  done
}

# A clean run logs the two gamepad lines (the name is whatever the system
# reports), each followed by an empty line, and at error level nothing else
# but the hunting patrols' trace.
log_is_clean() {   # [LOG]: the log, its line ends taken off (default: __LOG.txt as it is)
  awk 'NR == 1 && /^Gamepad name = / { next }
       NR == 3 && /^Axis count   = 0$/ { next }
       (NR == 2 || NR == 4) && /^$/ { next }
       NR > 4 && /^Hunting\. Ship [0-9]+ going to node -?[0-9]+$/ { next }
       { bad = 1; print "unexpected log line " NR ": " $0 }
       END { exit bad || NR < 4 }' "${1:-$work/__LOG.txt}"
}
