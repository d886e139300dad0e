#!/usr/bin/env bash
# tock.wav: the lower wooden partner of the tick (70 ms).
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
sox -n -r 44100 -c 1 -b 16 "$tmp/body.wav" synth 0.07 sine 820-640 fade q 0.001 0.07 0.06
sox -n -r 44100 -c 1 -b 16 "$tmp/knock.wav" synth 0.07 noise fade q 0.0005 0.07 0.065 bandpass 1800 800
sox -m -v 0.9 "$tmp/body.wav" -v 0.3 "$tmp/knock.wav" "$out" gain -n -3
