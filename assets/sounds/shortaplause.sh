#!/usr/bin/env bash
# shortaplause.wav: a small crowd claps after the solve (about 2.2 s): band-passed noise chopped into
# claps at three unrelated rates, swelling in and dying away.
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rates=(11.3 14.7 9.1)
depths=(90 85 95)
parts=()
for i in "${!rates[@]}"; do
    sox -n -r 44100 -c 1 -b 16 "$tmp/c$i.wav" synth 2.2 pinknoise bandpass 1700 1.4k \
        tremolo "${rates[$i]}" "${depths[$i]}"
    parts+=(-v 0.6 "$tmp/c$i.wav")
done
sox -m "${parts[@]}" "$tmp/crowd.wav"
sox "$tmp/crowd.wav" "$tmp/room.wav" gain -6 highpass 300 pad 0 0.2 reverb 20 50 40
# Faded and normalised in a pass of their own: both need the length of the padded, reverberated sound.
sox "$tmp/room.wav" "$out" fade t 0.25 0 1.2 gain -n -3
