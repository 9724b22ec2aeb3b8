#!/usr/bin/env bash
# start_and_close.sh -- the real executable starts on the display, shows its
# window and keeps running, and exits with status 0 when the window's close
# button is pressed; its fresh __LOG.txt holds the two gamepad lines.
# Usage: isolate.sh --copy --display start_and_close.sh <close_window-binary>
set -u
closer=$1
# tests/isolate.sh --copy made the current folder: copies of the game and its data, to damage at will.
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh --copy --display"; exit 2; }
work=$PWD
cd "$work"
echo "stale line from an earlier run" > __LOG.txt

setpriv --pdeathsig KILL -- ./zorvantis >game.out 2>&1 &
pid=$!
# The window shows the title (the screen is no longer black: frames are running), and the
# game is still running two seconds later: only then is its close button pressed, so a game
# that ends by itself cannot pass for one that was closed.
drawn() {
  xdotool search --name '^ZORVANTIS v3\.00$' >/dev/null 2>&1 &&
    import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null &&
    [ "$(convert "$work/shot.ppm" -format '%[fx:int(mean*255)]' info:)" -gt 10 ]
}
shown=0
for _ in $(seq 200); do
  drawn && { shown=1; break; }
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
[ $shown = 1 ] || { kill -9 $pid 2>/dev/null; echo "FAIL: no title drawn in the game's window"; tail -20 game.out; exit 1; }
sleep 2
if ! kill -0 $pid 2>/dev/null; then
  wait $pid; echo "FAIL: the game ended by itself (status $?) before its window was closed"; tail -20 game.out; exit 1
fi
"$closer" "ZORVANTIS v3.00" || { kill -9 $pid; echo "FAIL: could not press the window's close button"; exit 1; }
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo "FAIL: game still running after close"; exit 1; fi
wait $pid; status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; tail -20 game.out; exit 1; }
grep -q "stale line" __LOG.txt && { echo "FAIL: log not recreated"; exit 1; }
grep -q "^Gamepad name = " __LOG.txt || { echo "FAIL: no gamepad line"; cat __LOG.txt; exit 1; }
grep -q "^Axis count   = 0$" __LOG.txt || { echo "FAIL: no axis line"; cat __LOG.txt; exit 1; }
echo "PASS: started, closed with status 0, log holds the gamepad lines"
