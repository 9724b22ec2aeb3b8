#!/usr/bin/env bash
# deb.sh -- the released .deb as a player installs it: dpkg installs it, the
# installed launcher starts from an unrelated folder on a virtual display and
# shows the title; the log went to the per-user folder and nothing was written
# under the install prefix; dpkg removes it again, leaving nothing behind.
# Usage: deb.sh <the .deb> <eye-binary> <shots-dir>     (root or sudo: dpkg installs)
set -u
deb=$1; eye=$2; shots=$3
work=$(mktemp -d)
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
cleanup() {
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  [ "${installed:-0}" = 1 ] && as_root dpkg -r zorvantis >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/shot.ppm" ] && convert "$work/shot.ppm" "$shots/failed_deb.png" 2>/dev/null
  [ -f "$work/game.out" ] && tail -15 "$work/game.out"
  exit 1
}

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
for n in $(seq 300 399); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  setpriv --pdeathsig KILL -- Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!; sleep 1
  kill -0 "$xvfb" 2>/dev/null && break
  xvfb=""
done
[ -n "$xvfb" ] || fail "no free display"
export DISPLAY=":$n"
(cd "$work/elsewhere" && exec setpriv --pdeathsig KILL -- env HOME="$player_home" LIBGL_ALWAYS_SOFTWARE=1 /usr/games/zorvantis >"$work/game.out" 2>&1) &
pid=$!
title=0
for _ in $(seq 90); do
  kill -0 "$pid" 2>/dev/null || fail "the installed game ended by itself"
  # Moved off and back: a pointer already resting where the window opened sends the game no motion.
  xdotool mousemove 643 696; sleep 0.05; xdotool mousemove 640 696; sleep 0.5
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
  if "$eye" hover "$work/shot.ppm" 640 696 >/dev/null; then title=1; break; fi
  sleep 0.5
done
[ $title = 1 ] || fail "no title screen with START GAME waiting"
convert "$work/shot.ppm" "$shots/deb_title.png" 2>/dev/null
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
