#!/usr/bin/env bash
# play.sh -- set everything up (packages, raylib, build, game data) and start ZORVANTIS.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
# Only the game and its data: the tests and the fuzzing targets are the test command's.
ZORVANTIS_BUILD_TARGETS=zorvantis "$root/scripts/setup.sh" "$root/build"
[ "${1:-}" = web ] && exec "$root/scripts/serve_web.sh" "$root/build"   # the browser version, on localhost
cd "$root/build/run"          # the game reads gfx/, shaders/ and sfx/ from here
if [ -z "${DISPLAY:-}" ]; then
  echo "play: no DISPLAY set; running on a virtual display (xvfb-run)" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./zorvantis
fi
exec ./zorvantis
