#!/usr/bin/env bash
# build_web.sh -- the browser build of ZORVANTIS: raylib 4.5 for its web platform
# (OpenGL ES 2 / WebGL 1) from the same pinned source, built once into .deps/;
# the runtime data from the desktop build's asset tools, staged with the GLSL 100
# shaders; the game compiled with Debian's Emscripten into build-web/site/, a
# folder of static files that works from any static web host.
# Usage: scripts/build_web.sh [desktop-build-dir]   (default: build; set up first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
desktop=${1:-$root/build}
web=${ZV_WEB_BUILD:-$root/build-web}
deps=$root/.deps
jobs=$(nproc 2>/dev/null || echo 2)

# Debian's emcc finds its JavaScript optimizer's modules only through NODE_PATH;
# its prebuilt library cache is used as shipped.
export NODE_PATH=/usr/share/nodejs
command -v emcc >/dev/null || { echo "build_web: emcc missing (scripts/setup.sh installs emscripten)" >&2; exit 1; }
[ -d "$desktop/run/gfx" ] && [ -f "$desktop/web-icons/icon-512.png" ] ||
  { echo "build_web: no game data in $desktop (run scripts/setup.sh)" >&2; exit 1; }

# The minifier of the site's scripts (cmake/web_script.cmake), pinned by its lock file.
minify=$root/tools/web_min
if [ ! -f "$minify/node_modules/.package-lock.json" ] || [ "$minify/package-lock.json" -nt "$minify/node_modules/.package-lock.json" ]; then
  (cd "$minify" && npm ci --no-audit --no-fund >/dev/null)
fi

# raylib 4.5 for the web, from the crate source setup.sh fetched, with only the file
# formats the game reads (PNG; WAV and MP3) and without the F12 screenshot and GIF
# recorder: the decoders for OGG, XM and MOD, the TTF and FNT font loaders and the
# rest were a sixth of the code a first visit waits for. Built for size (-Oz): a seventh less
# again (the frame is bound by WebGL's fill, not by raylib's code). The desktop keeps raylib whole.
raysrc=$(ls -d "$deps"/cargo/registry/src/*/rust-raylib-0.45.11/raylib | head -n 1)
grep -q 'RAYLIB_VERSION  "4.5"' "$raysrc/src/raylib.h" || { echo "build_web: fetched raylib is not 4.5" >&2; exit 1; }
rayweb=$deps/raylib-web-small-install
if [ ! -f "$rayweb/lib/libraylib.a" ]; then
  echo "build_web: building raylib 4.5 for the web (once)"
  lean=()
  for off in SCREEN_CAPTURE GIF_RECORDING COMPRESSION_API MESH_GENERATION \
             FILEFORMAT_DDS FILEFORMAT_HDR FILEFORMAT_PNM FILEFORMAT_KTX FILEFORMAT_ASTC \
             FILEFORMAT_FNT FILEFORMAT_TTF FILEFORMAT_OGG FILEFORMAT_XM FILEFORMAT_MOD \
             FILEFORMAT_OBJ FILEFORMAT_MTL FILEFORMAT_IQM FILEFORMAT_GLTF FILEFORMAT_VOX; do
    lean+=("-DSUPPORT_$off=OFF")
  done
  emcmake cmake -S "$raysrc" -B "$deps/raylib-web-small-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DBUILD_EXAMPLES=OFF -DPLATFORM=Web -DCUSTOMIZE_BUILD=ON "${lean[@]}" \
    -DCMAKE_INSTALL_PREFIX="$rayweb" >/dev/null
  cmake --build "$deps/raylib-web-small-build" -j "$jobs" >/dev/null
  cmake --install "$deps/raylib-web-small-build" >/dev/null
fi

# The data the page packs: gfx/ and sfx/ as generated, and the shaders its
# WebGL 1 context reads (GLSL 100). A change is stamped so the game relinks.
data=$web/data
mkdir -p "$web"
rm -rf "$data.new"
mkdir -p "$data.new/shaders"
cp -r "$desktop/run/gfx" "$desktop/run/sfx" "$data.new/"
cp "$desktop/run/shaders/"*_100.fs "$data.new/shaders/"

# The web build encodes the two music tracks again from the sequencer's WAVs at 80 kbps
# joint stereo (the desktop's are 160 kbps). Same rate and 1152-sample frames, no info tag,
# so each still decodes to exactly one loop; the band the lower rate gives up (above
# 13.5 kHz) is one laptop speakers barely play.
music=$web/music
mkdir -p "$music"
for song in m_001 m_002; do
  wav=$desktop/tools/sound/$song.wav
  [ -f "$wav" ] || { echo "build_web: no $wav (the desktop build composes it)" >&2; exit 1; }
  if [ ! -f "$music/$song.mp3" ] || [ "$wav" -nt "$music/$song.mp3" ]; then
    lame --quiet -t -b "${ZV_WEB_MUSIC_KBPS:-80}" --resample 44.1 "$wav" "$music/$song.mp3.new"
    mv "$music/$song.mp3.new" "$music/$song.mp3"
  fi
  cp "$music/$song.mp3" "$data.new/sfx/$song.mp3"
done
# The art tool's PNGs are written with light deflate; the page's copies are packed
# again losslessly (optipng keeps colour type, bit depth and palette as they are, so
# every picture loads as the same image): 578 KB of pictures become about 226 KB.
small=$web/gfx-small
mkdir -p "$small"
for png in "$desktop"/run/gfx/*.png; do
  name=$(basename "$png")
  if [ ! -f "$small/$name" ] || [ "$png" -nt "$small/$name" ]; then
    optipng -quiet -o2 -nb -nc -np -nx -out "$small/$name.new" "$png" && mv "$small/$name.new" "$small/$name"
  fi
  cp "$small/$name" "$data.new/gfx/$name"
done
# What the title does not need leaves the packed data for site/late/, which the page fetches
# once the game runs, in the order tools/web_late_files.txt gives (page.js, cmake/web_page.cmake).
late=$web/site/late
rm -rf "$late.new" "$web/site/music"
while read -r file _; do
  case $file in ''|'#'*) continue ;; esac
  [ -f "$data.new/$file" ] || { echo "build_web: tools/web_late_files.txt names $file, which the data does not hold" >&2; exit 1; }
  mkdir -p "$(dirname "$late.new/$file")"
  mv "$data.new/$file" "$late.new/$file"
done <"$root/tools/web_late_files.txt"
if [ -d "$late" ] && diff -r -q "$late" "$late.new" >/dev/null 2>&1; then rm -rf "$late.new"; else rm -rf "$late"; mv "$late.new" "$late"; fi
if [ -f "$data.stamp" ] && diff -r -q "$data" "$data.new" >/dev/null 2>&1; then
  rm -rf "$data.new"
else
  rm -rf "$data"; mv "$data.new" "$data"; date >"$data.stamp"
fi

if ! emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZV_TESTS=OFF -DZV_DATA=OFF -DZV_WEB_DATA="$data" -DZV_WEB_ICONS="$desktop/web-icons" \
  -Draylib_DIR="$rayweb/lib/cmake/raylib" -Draylib_USE_STATIC_LIBS=ON \
  -Draylib_LIBRARY="$rayweb/lib/libraylib.a" -Draylib_INCLUDE_DIR="$rayweb/include" >"$web/configure.log" 2>&1; then
  cat "$web/configure.log" >&2; exit 1
fi
cmake --build "$web" -j "$jobs" --target zorvantis_offline ${ZV_WEB_TARGETS:-}

# Precompressed copies for hosts that serve them (nginx's gzip_static, for one):
# the code shrinks to a third or less, the data (PNG and MP3, packed already) by
# a few percent; a plain host ignores them.
for f in "$web"/site/*.js "$web"/site/*.wasm "$web"/site/*.data "$web"/site/*.html "$web"/site/*.css; do
  [ -f "$f" ] || continue
  if [ ! -f "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then gzip -9 -n -k -f "$f"; fi
done
echo "build_web: the page is in $web/site"
