#!/usr/bin/env bash
# package.sh -- test stage: the Debian package built with CPack from the normal build, installed
# with dpkg, started from another folder, checked and removed again (scripts/test_package.sh).
# Usage: package.sh build|test   (see test.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
case $1 in
  build) cmake --build "$root/build" --target zorvantis zorvantis_data ;;
  test)
    if "$root/scripts/test_package.sh" "$root/build"; then echo "package: 1 passed, 0 failed"
    else echo "package: 0 passed, 1 failed"; fi ;;
esac
