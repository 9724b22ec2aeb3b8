#!/usr/bin/env bash
# zip_check.sh -- the Windows release zip holds one folder: the game, a README
# with Windows line ends, and the very data the Linux build runs from; the
# game is a 64-bit Windows program that asks for no DLL a Windows PC lacks.
# Usage: zip_check.sh <zip> <native-run-dir>
set -u
zip=$1; host_run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cd "$work" && cmake -E tar xf "$zip" || fail "cannot unpack $zip"
top=$(LC_ALL=C ls | tr '\n' ' ')
[ "$top" = "zorvantis " ] || fail "the zip should hold the one folder zorvantis, not: $top"
inside=$(cd zorvantis && LC_ALL=C ls | tr '\n' ' ')
[ "$inside" = "README.txt gfx sfx shaders zorvantis.exe " ] || fail "the folder holds: $inside"
for d in gfx shaders sfx; do
  diff -r "$host_run/$d" "zorvantis/$d" >/dev/null || fail "$d differs from the Linux build's"
done

exe=zorvantis/zorvantis.exe
x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'file format pei-x86-64' || fail "not a 64-bit Windows program"
x86_64-w64-mingw32-objdump -p "$exe" | grep -q 'Subsystem.*(Windows GUI)' || fail "not a windowed program"
# What Windows itself carries; a MinGW runtime DLL (libstdc++, libgcc, winpthread) would have to ship beside it.
system_dlls=" kernel32.dll user32.dll gdi32.dll shell32.dll winmm.dll msvcrt.dll opengl32.dll advapi32.dll ole32.dll "
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
[ -n "$dlls" ] || fail "no imports read from $exe"
for dll in $dlls; do
  [[ "$system_dlls" == *" $dll "* ]] || fail "zorvantis.exe needs $dll, which Windows does not carry"
done

readme=zorvantis/README.txt
awk '!/\r$/ { bad = 1 } END { exit bad || NR < 10 }' "$readme" || fail "README.txt is not in Windows line ends"
for word in __LOG.txt Escape F2 F3 F10 "right-button drag"; do
  grep -qF "$word" "$readme" || fail "README.txt does not mention $word"
done
echo "PASS: $(stat -c %s "$zip") bytes: zorvantis/ with the exe (imports: $(echo $dlls)), README.txt, gfx, shaders, sfx"
