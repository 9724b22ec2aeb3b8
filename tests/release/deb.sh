#!/usr/bin/env bash
# deb.sh -- the released .deb as a player installs it: dpkg installs it, the
# installed launcher starts from an unrelated folder on a virtual display and
# shows the title; the log went to the per-user folder and nothing was written
# under the install prefix; dpkg removes it again, leaving nothing behind.
# Usage: isolate.sh --display deb.sh <the .deb> <eye-binary> <shots-dir>     (root or sudo: dpkg installs)
set -u
deb=$1; eye=$2; shots=$3
[ -n "${ZV_TEST_DIR:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "run through tests/isolate.sh --display"; exit 2; }
work=$(mktemp -d)
ZV_E2E_KEEP=$shots ZV_TEST_NAME=deb
. "$(dirname "$0")/../e2e/player.sh"
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
cleanup() {
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  [ "${installed:-0}" = 1 ] && as_root dpkg -r zorvantis >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

[ -f "$deb" ] || fail "no $deb"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

# Installed, the game lives under /usr, read-only to the player.
as_root dpkg -i "$deb" >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; fail "dpkg -i failed"; }
installed=1
dpkg -L zorvantis >"$work/files.txt"
for f in /usr/games/zorvantis /usr/games/zorvantis-game /usr/share/games/zorvantis/sfx \
         /usr/share/applications/zorvantis.desktop /usr/share/icons/hicolor/128x128/apps/zorvantis.png; do
  grep -qx "$f" "$work/files.txt" || fail "the package does not install $f"
done
touch "$work/installed-mark"; sleep 1.1

# A player with a fresh home starts the launcher from some other folder.
player_home=$work/home; mkdir -p "$player_home" "$work/elsewhere"
printf 'pcm.!default { type null }\n' >"$player_home/.asoundrc"
title_places_from_probe
(cd "$work/elsewhere" && exec setpriv --pdeathsig KILL -- env HOME="$player_home" LIBGL_ALWAYS_SOFTWARE=1 /usr/games/zorvantis >"$work/game.out" 2>&1) &
pid=$!
find_window
wait_hover "START GAME" $TITLE_START 90
keep_shot deb_title
echo "the installed launcher shows the title"
kill "$pid"; wait "$pid" 2>/dev/null; pid=""

user=$player_home/.local/share/zorvantis
[ -f "$user/__LOG.txt" ] || fail "no __LOG.txt in $user"
grep -q "^Gamepad name = " "$user/__LOG.txt" || fail "the per-user log lacks the start-up lines"
for d in gfx shaders sfx; do [ -L "$user/$d" ] || fail "$user/$d is not a link to the installed data"; done
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from: $(ls -A "$work/elsewhere")"
written=$(find /usr/games /usr/share/games/zorvantis -newer "$work/installed-mark" 2>/dev/null)
[ -z "$written" ] || fail "written under the install prefix: $written"
echo "log in $user; nothing written under /usr"

as_root dpkg -r zorvantis >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; fail "dpkg -r failed"; }
installed=0
[ ! -e /usr/games/zorvantis ] && [ ! -e /usr/share/games/zorvantis ] || fail "files left after dpkg -r"
echo "PASS: installed, started from elsewhere, title seen, log per user, nothing written under /usr, removed"
