#!/usr/bin/env bash
# blop.wav: selected tiles are painted, a round rising bubble "blop" (140 ms).
set -euo pipefail
out="$1"
sox -n -r 44100 -c 1 -b 16 "$out" synth 0.14 sine 260-760 sine 520-1520 remix 1v0.85,2v0.15 \
    fade q 0.004 0.14 0.1 lowpass 3000 gain -n -3
