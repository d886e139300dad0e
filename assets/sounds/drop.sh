#!/usr/bin/env bash
# drop.wav: the button and selection click, a short falling water-drop "plip" (90 ms).
set -euo pipefail
out="$1"
sox -n -r 44100 -c 1 -b 16 "$out" synth 0.09 sine 1400-420 fade q 0.002 0.09 0.075 \
    highpass 200 gain -n -3
