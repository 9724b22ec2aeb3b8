#!/usr/bin/env bash
# tutorial_start.sh -- TUTORIAL on the title screen starts the tutorial: the game's state
# says so, the map music starts again from its beginning and fades in over a hundred
# frames, its first hint box shows, Escape ends it, and the summary, the title and EXIT
# follow: status 0 and a clean log.
#
# NOTES: a game is played first until the map music has run a few seconds, and ended, so
# the music's place is far from its start when TUTORIAL is clicked: only a rewind brings it
# back. The game is held on the tutorial's first frame of play, to read the music there.
# With no audio device (NoAudio.*) the music runs its states and fades silently, and where it
# plays is not known (-1): then its fade is checked, not its place.
# Usage: isolate.sh --copy --display tutorial_start.sh <eye-binary>
set -u
eye=$1
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
. "$(dirname "$0")/player.sh"

# The map music: its state (2 fading in, 3 playing), its fade, where it plays and its length.
music() { read -r music_state music_fade music_at music_length <<<"$(state_get music.map)"; }
music_past() { music; awk -v a="$music_at" -v b="$1" 'BEGIN { exit !(a >= b) }'; }   # SECONDS
silent() { [ "$music_length" = -1.00 ]; }

galaxy 9
start_probe $SEED --fill-when-looked
title_to_play
wait_state 30 eval 'music_past 3 || { silent && [ "$music_state" = 3 ]; }' ||
  fail "the map music did not play 3 seconds into a game (music.map $(state_get music.map))"
# Silent only where the test took the audio device away (ZV_ASOUNDRC, tests/no_audio.cmake).
! silent || [ -n "${ZV_ASOUNDRC+set}" ] || fail "the map music has no stream though an audio device is there"
silent && echo "a game first: the map music silent (no audio device), playing" || echo "a game first: the map music at $music_at s"
escape_to_summary
continue_to_title

wait_state 90 menu_waits $TITLE_MENU || fail "no title menu waiting for a click"
place_xy TUTORIAL title.tutorial
aim TUTORIAL "$x" "$y" menu_item_is $TITLE_MENU 1
wait_for 5 glows "$x" "$y" || fail "TUTORIAL is lit in the game's state but does not glow at $x,$y"
hold_at "screen 2"
held_click   # the mouse held, as a hand holds it: the other tests' clicks are instant
wait_state 60 game_paused || { release_game; fail "no play screen after one held click on TUTORIAL at $x,$y"; }
look; music; started=$(frame) tutorial=$(state_get tutorial)
release_game
[ "$tutorial" = 1 ] || fail "TUTORIAL started a game that is not the tutorial (tutorial $tutorial)"
# On the first frame of play the music is back at its start and one step into its fade.
[ "$music_state" = 2 ] || fail "the map music is not fading in as the tutorial starts (music.map $music_state $music_fade $music_at)"
# Within half a second of the start either way: the audio library counts what it still holds
# buffered back from the end, just after a rewind.
awk -v f="$music_fade" -v a="$music_at" -v l="$music_length" -v s="$(silent && echo 1)" '
  BEGIN { exit !(f <= 0.02 && (s == 1 || (a >= 0 && (a < 0.5 || a > l - 0.5)))) }' ||
  fail "the map music was not rewound and faded in from silence as the tutorial started (fade $music_fade, at $music_at s of $music_length)"
# Faded in over a hundred frames, a step a frame, then playing at full strength.
wait_state 60 eval 'music; [ "$music_state $music_fade" = "3 1.00" ]' ||
  fail "the map music did not fade in all the way (music.map $(state_get music.map))"
faded=$(($(frame) - started))
[ "$faded" -ge 98 ] || fail "the map music faded in over $faded frames, not a hundred"
echo "the tutorial: the map music rewound, faded in over about $faded frames"
# The tutorial greets the ship at its first node with a hint: a framed box across the top
# with words in it (the CRT pass off, so the eye sees its edges straight).
crt_off
hint_up() { shot; "$eye" textbox "$work/shot.ppm" 64 57 1152 226 >/dev/null; }
wait_for 20 hint_up || fail "the tutorial showed no hint box"
keep_shot tutorial
escape_to_summary
continue_to_title
exit_from_title
log_is_clean || fail "the log holds more than a clean run logs"
echo "PASS: TUTORIAL started the tutorial (its state, the music rewound and faded in, its first hint), Escape, summary, EXIT with status 0, clean log"
