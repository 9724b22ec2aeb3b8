#!/usr/bin/env bash
# serve_web.sh -- build the web version and serve it on localhost with a plain
# static server; open the printed address in a browser. Ctrl+C stops it.
# Usage: scripts/serve_web.sh [desktop-build-dir]   (ZV_WEB_PORT sets the port, default 8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build_web.sh" "${1:-$root/build}" >/dev/null
port=${ZV_WEB_PORT:-8000}
echo "ZORVANTIS in the browser: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "${ZV_WEB_BUILD:-$root/build-web}/site"
