#!/usr/bin/env bash
# woohoo.wav: a puzzle is solved, a bright rising arpeggio of plucked notes that rings out (about 1.6 s).
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# C5 E5 G5 C6 E6 as semitones from A4, each note starting 90 ms after the previous one.
notes=(3 7 10 15 19)
parts=()
for i in "${!notes[@]}"; do
    delay=$(awk "BEGIN { printf \"%.3f\", $i * 0.09 }")
    sox -n -r 44100 -c 1 -b 16 "$tmp/n$i.wav" synth 1.1 pluck %${notes[$i]} fade q 0.003 1.1 0.9 pad "$delay"
    parts+=(-v 0.5 "$tmp/n$i.wav")
done
sox -m "${parts[@]}" "$tmp/arp.wav"
sox "$tmp/arp.wav" "$tmp/room.wav" gain -6 pad 0 0.4 reverb 35 50 60
# Faded and normalised in a pass of their own: both need the length of the padded, reverberated sound.
sox "$tmp/room.wav" "$out" fade q 0.001 0 0.4 gain -n -1
