#!/usr/bin/env bash
# make_voice.sh -- one spoken clip: espeak-ng speaks, sox shapes, lame encodes (for .mp3).
# Usage: make_voice.sh <output .wav|.mp3> <voice> <wpm> <pitch> <sox effects> <words>
set -euo pipefail
out=$1 voice=$2 wpm=$3 pitch=$4 effects=$5 words=$6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

espeak-ng -v "$voice" -s "$wpm" -p "$pitch" -w "$tmp/said.wav" "$words"
# -R keeps sox's random choices the same on every run, -D avoids random dither: same
# sources, same bytes. A short fade-in keeps the clip from clicking.
# shellcheck disable=SC2086
sox -R -D "$tmp/said.wav" -r 44100 -b 16 -c 1 "$tmp/shaped.wav" $effects norm -3 fade 0.005 pad 0 0.15
case "$out" in
  *.mp3) lame --quiet -b 96 --noreplaygain "$tmp/shaped.wav" "$tmp/clip.mp3"; mv "$tmp/clip.mp3" "$out" ;;
  *) mv "$tmp/shaped.wav" "$out" ;;
esac
