#!/usr/bin/env bash
# test.sh -- set everything up and run every test; ends with ctest's pass/fail summary.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build"
exec "$root/scripts/run_tests.sh" "$root/build"
