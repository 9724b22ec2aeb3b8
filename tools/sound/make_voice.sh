#!/usr/bin/env bash
# make_voice.sh -- one spoken clip: espeak-ng speaks, sox shapes, lame encodes (for .mp3).
# Usage: make_voice.sh <output .wav|.mp3> <voice> <wpm> <pitch> <sox effects> <words>
set -euo pipefail
out=$1 voice=$2 wpm=$3 pitch=$4 effects=$5 words=$6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

espeak-ng -v "$voice" -s "$wpm" -p "$pitch" -w "$tmp/said.wav" "$words"
# -R keeps sox's random choices the same on every run, -D avoids random dither: same
# sources, same bytes. The speaker's lead-in silence is cut so a line answers at once.
# Two compressors, a slow one that evens the words and a fast one that holds the peaks,
# let a line stand over the battle music without clipping; the high-pass after the
# effects takes out any offset an overdrive left. A short fade-in keeps the clip from clicking.
# shellcheck disable=SC2086
sox -R -D "$tmp/said.wav" -r 44100 -b 16 -c 1 "$tmp/shaped.wav" silence 1 0.002 -50d $effects \
  highpass 60 compand 0.002,0.1 6:-60,-60,-40,-10,0,-3 -2 -90 0.002 compand 0.0005,0.02 -16,-16,0,-7 0 -90 0.001 \
  norm -1.5 fade 0.005 pad 0 0.15
case "$out" in
  *.mp3) lame --quiet -b 96 --noreplaygain "$tmp/shaped.wav" "$tmp/clip.mp3"; mv "$tmp/clip.mp3" "$out" ;;
  *) mv "$tmp/shaped.wav" "$out" ;;
esac
