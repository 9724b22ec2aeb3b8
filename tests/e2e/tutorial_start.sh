#!/usr/bin/env bash
# tutorial_start.sh -- TUTORIAL on the title screen starts the tutorial (the map
# music is rewound and faded in at that moment), its first hint box shows, play
# runs on, Escape ends it, and the summary, the title and EXIT follow: status 0
# and a clean log.
# Usage: isolate.sh --copy --display tutorial_start.sh <eye-binary>
set -u
eye=$1
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"

start_probe 9 --fill-when-looked
wait_state 90 menu_waits $TITLE_MENU || fail "no title menu waiting for a click"
place_xy TUTORIAL title.tutorial
aim TUTORIAL "$x" "$y" menu_item_is $TITLE_MENU 1
wait_for 5 glows "$x" "$y" || fail "TUTORIAL is lit in the game's state but does not glow where it is drawn"
look; chosen=$(frame)
held_click   # the mouse held, as a hand holds it: the other tests' clicks are instant
wait_state 60 eval 'screen_is 2 && fade_clear' || fail "no play screen after one held click on TUTORIAL"
# The tutorial greets the ship at its first node with a hint: a framed box across the top
# with words in it (the CRT pass off, so the eye sees its edges straight).
crt_off
hint_up() { shot; "$eye" textbox "$work/shot.ppm" 64 57 1152 226 >/dev/null; }
wait_for 20 hint_up || fail "TUTORIAL showed no hint box: an ordinary game?"
keep_shot tutorial
# The map music, rewound as the tutorial starts, fades in over a hundred frames: play runs on through them.
wait_state 60 frames_since "$chosen" 100 || fail "the tutorial did not run through the music's hundred frames of fade-in"
escape_to_summary
continue_to_title
exit_from_title
log_is_clean || fail "the log holds more than a clean run logs"
echo "PASS: TUTORIAL started the tutorial (its first hint), Escape, summary, EXIT with status 0, clean log"
