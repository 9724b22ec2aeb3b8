#!/usr/bin/env bash
# files_check.sh -- dist/ holds one release: the four downloads named by the build's
# version and SHA256SUMS, which `sha256sum -c` accepts; the web zip is the site as built,
# index.html at its top, with a manifest whose icons are there at the sizes it states,
# and a service worker that keeps every other file of the zip under a cache named by
# the version.
# Usage: files_check.sh <dist-dir> <version-file>
set -u
dist=$(cd "$1" && pwd); version=$(cat "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

expected="SHA256SUMS zorvantis-$version-web.zip zorvantis-$version-windows-x64.zip zorvantis-$version-x86_64.tar.gz zorvantis_${version}_amd64.deb"
held=$(cd "$dist" && LC_ALL=C ls | tr '\n' ' ' | sed 's/ $//')
[ "$held" = "$expected" ] || fail "dist/ holds: $held; expected: $expected"
(cd "$dist" && sha256sum -c --strict SHA256SUMS) || fail "sha256sum -c SHA256SUMS"
[ "$(wc -l <"$dist/SHA256SUMS")" = 4 ] || fail "SHA256SUMS does not cover the four downloads alone"
dpkg-deb -f "$dist/zorvantis_${version}_amd64.deb" Version | grep -qx "$version" || fail "the .deb is not version $version"

mkdir "$work/site" && cd "$work/site" && cmake -E tar xf "$dist/zorvantis-$version-web.zip" || fail "cannot unpack the web zip"
for f in index.html zorvantis.js zorvantis.wasm zorvantis.data manifest.webmanifest sw.js icon-192.png icon-512.png; do
  [ -f "$f" ] || fail "the web zip lacks $f at its top"
done
# The page links the manifest once the game runs (web/page/loading.js); the web release test
# sees the link on the page.
grep -q 'manifest\.webmanifest' page.js || fail "the page's script does not link the manifest"
node -e '
  const fs = require("fs");
  const m = JSON.parse(fs.readFileSync("manifest.webmanifest", "utf8"));
  const bad = (why) => { console.log("FAIL: manifest: " + why); process.exit(1); };
  if (!m.name || !m.short_name) bad("no name");
  if (m.display !== "fullscreen" || !/^landscape/.test(m.orientation)) bad("not fullscreen and landscape");
  for (const want of ["192x192", "512x512"]) {
    const icon = (m.icons || []).find((i) => i.sizes === want);
    if (!icon) bad("no icon at " + want);
    console.log(icon.src + " " + want);
  }' >"$work/icons.txt" || { cat "$work/icons.txt"; exit 1; }
while read -r src size; do
  got=$(identify -format '%wx%h' "$src" 2>/dev/null)
  [ "$got" = "$size" ] || fail "$src is $got, the manifest says $size"
done <"$work/icons.txt"

# The worker's list: every file of the zip but itself, each once, with its own SHA-256.
grep -q "^const RELEASE = 'zorvantis-$version-[0-9a-f]\{12\}';$" sw.js || fail "the service worker's cache is not named by $version"
sed -n "s/^  \['\([^']*\)', '\([0-9a-f]\{64\}\)'\],\{0,1\}$/\2  \1/p" sw.js >"$work/kept.txt"
sha256sum -c --quiet "$work/kept.txt" || fail "a file the service worker keeps is not the one in the zip"
cut -c 67- "$work/kept.txt" | LC_ALL=C sort >"$work/kept_names.txt"
find . -type f ! -name sw.js ! -name '*.gz' ! -name '*.br' | sed 's|^\./||' | LC_ALL=C sort >"$work/files.txt"
diff "$work/files.txt" "$work/kept_names.txt" >"$work/diff.txt" || { cat "$work/diff.txt"; fail "the service worker does not keep exactly the site's files"; }
echo "PASS: $held; sha256sum -c holds; web zip: $(wc -l <"$work/kept.txt") files kept by $(grep -o "zorvantis-$version-[0-9a-f]*" sw.js | head -n 1)"
