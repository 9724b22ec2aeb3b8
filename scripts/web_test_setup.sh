#!/usr/bin/env bash
# web_test_setup.sh -- what the browser tests need beyond the desktop build: the
# pinned test tools (playwright-core, by its committed lock file, driving the
# system Chromium: no browser download) and the web build itself, with the seeded probe page
# the play test drives (build-web/probe-site/, cmake/web_probe.cmake).
# Usage: scripts/web_test_setup.sh [desktop-build-dir]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools=$root/tests/web
if [ ! -f "$tools/node_modules/.package-lock.json" ] || [ "$tools/package-lock.json" -nt "$tools/node_modules/.package-lock.json" ]; then
  (cd "$tools" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi
ZV_WEB_TARGETS="${ZV_WEB_TARGETS:-} zorvantis_probe_site" "$root/scripts/build_web.sh" "${1:-$root/build}"
