#!/usr/bin/env bash
# release.sh -- every download of one release, from the same source and the same generated
# data, into dist/:
#   zorvantis_<version>_amd64.deb          the Debian package (CPack, from build/)
#   zorvantis-<version>-x86_64.tar.gz      the same tree, to unpack anywhere (CPack, from build/)
#   zorvantis-<version>-windows-x64.zip    the Windows game (build-win64/)
#   zorvantis-<version>-web.zip            the static site, index.html at the top (build-web/site/)
#   SHA256SUMS                             over the four
# The version is the one in CMakeLists.txt's project(); the three builds must agree on it.
# Usage: scripts/release.sh [--pack-only]
#   Builds (or brings up to date) build/, build-web/ and build-win64/ first; --pack-only packs
#   what they hold, for the test command, whose earlier stages built them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build web=$root/build-web win=$root/build-win64 dist=$root/dist

if [ "${1:-}" != --pack-only ]; then
  "$root/scripts/setup.sh" "$build"
  "$root/scripts/build_web.sh" "$build"
  "$root/scripts/build_windows.sh" "$win" "$build"
fi

version=$(cat "$build/version.txt")
for b in "$web" "$win"; do
  [ "$(cat "$b/version.txt" 2>/dev/null)" = "$version" ] ||
    { echo "release: $b is not built at version $version (run scripts/release.sh without --pack-only)" >&2; exit 1; }
done
winzip=$win/zorvantis-$version-windows-x64.zip
[ -f "$winzip" ] || { echo "release: no $winzip" >&2; exit 1; }
[ -f "$web/site/sw.js" ] || { echo "release: no web site in $web/site" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# CPack's two packages from the normal build's install rules (the game, its data, the launcher).
(cd "$build" && cpack -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }

rm -rf "$dist.new"
mkdir -p "$dist.new"
mv "$work/cpack/zorvantis_${version}_amd64.deb" "$work/cpack/zorvantis-$version-x86_64.tar.gz" "$dist.new/"
cp "$winzip" "$dist.new/"
(cd "$web/site" && LC_ALL=C ls -A >"$work/site.txt" &&
  cmake -E tar cf "$dist.new/zorvantis-$version-web.zip" --format=zip --files-from="$work/site.txt")
(cd "$dist.new" && sha256sum -- *.deb *.tar.gz *.zip >SHA256SUMS)
# The release appears whole or not at all.
rm -rf "$dist"
mv "$dist.new" "$dist"
echo "release: $version in $dist"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{ printf "  %10d  %s\n", $5, $NF }')
