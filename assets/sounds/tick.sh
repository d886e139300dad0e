#!/usr/bin/env bash
# tick.mp3: a tile joins a stroke, a dry high tick (30 ms), encoded to MP3 with lame.
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
sox -n -r 44100 -c 1 -b 16 "$tmp/tone.wav" synth 0.03 sine 3100 fade q 0.001 0.03 0.026
sox -n -r 44100 -c 1 -b 16 "$tmp/click.wav" synth 0.03 noise fade q 0.0005 0.03 0.028 bandpass 4000 1500
sox -m -v 0.8 "$tmp/tone.wav" -v 0.35 "$tmp/click.wav" "$tmp/tick.wav" gain -n -4
lame --quiet -b 128 --resample 44.1 "$tmp/tick.wav" "$out"
