#!/usr/bin/env bash
# time_to_title.sh -- how long a player waits from a fresh clone to the title
# screen: clones the repository, runs its ./play.sh on a virtual display and
# stops the clock when the game's window is up and its start-up is done (the
# log's gamepad lines are written just before the first title frame).
# Debian packages are assumed installed; raylib is fetched and built as on a
# fresh machine; ccache is kept out of it.
# Usage: scripts/time_to_title.sh [commit]   (default: HEAD)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
work=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill -- -"$game" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for n in $(seq 140 199); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
sleep 1
start=$(date +%s.%N)
git clone -q "$root" "$work/zorvantis" && git -C "$work/zorvantis" checkout -q "$commit" || exit 1
cd "$work/zorvantis"
setsid env DISPLAY=":$n" CCACHE_DISABLE=1 LIBGL_ALWAYS_SOFTWARE=1 ./play.sh >"$work/play.out" 2>&1 &
game=$!
while kill -0 "$game" 2>/dev/null; do
  if grep -q "^Axis count" build/run/__LOG.txt 2>/dev/null &&
     DISPLAY=":$n" xdotool search --name "ZORVANTIS" >/dev/null 2>&1; then
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "time to title: %.0f s\n", b - a }'
    exit 0
  fi
  sleep 0.5
done
echo "play.sh ended before the title came"; tail -20 "$work/play.out"; exit 1
