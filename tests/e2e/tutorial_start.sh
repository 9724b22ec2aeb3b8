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

TITLE_TUTORIAL="640 798"

start_game
wait_hover $TITLE_TUTORIAL 90 || fail "no TUTORIAL on the title screen"
held_click $TITLE_TUTORIAL   # the mouse held, as a hand holds it: the other tests' clicks are instant
wait_hover $PASS_TIME 60 || fail "the play screen did not come"
# The tutorial greets the ship at its first node with a hint: a framed box across the top
# with words in it (the CRT pass off, so the eye sees its edges straight).
point 640 300
press F2
hint_up() { shot; "$eye" textbox "$work/shot.ppm" 64 57 1152 226 >/dev/null; }
wait_for 20 hint_up || fail "TUTORIAL showed no hint box: an ordinary game?"
keep_shot tutorial
sleep 4   # the music's fade-in runs for a hundred frames
game_alive || { wait "$pid"; fail "the game died in the tutorial (status $?)"; }
summary=0
for attempt in 1 2 3; do   # a press can fall between two slow frames
  [ $attempt = 1 ] || retried "no summary after Escape: pressed again (press $attempt)"
  press Escape 0.6
  wait_summary 45 && { summary=1; break; }
done
[ $summary = 1 ] || fail "no summary after Escape"
click $CONTINUE
wait_hover $TITLE_EXIT 90 || fail "no title screen after the summary"
click $TITLE_EXIT
wait_exit 60 || fail "the game did not exit after EXIT"
[ "$status" = 0 ] || fail "exit status $status"
log_is_clean || fail "the log holds more than a clean run logs"
echo "PASS: TUTORIAL started the tutorial (its first hint), Escape, summary, EXIT with status 0, clean log"
