#!/usr/bin/env bash
# lemoncreme.wav: the background music, a gentle 64-second loop at 60 beats a minute: soft sine-pad
# chords (Cmaj7, Am7, Fmaj7, G6, four times round) under a quiet plucked arpeggio. Everything that rings
# past the end of the loop is folded back onto its start, so the loop joins without a gap or a click.
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=44100
bar=4     # seconds per chord
bars=16
loop=$((bar * bars))

# Chords as semitones from A4: the bass note, then three pad notes.
chords=("-21 -5 -2 2" "-24 -5 -2 3" "-28 -5 0 3" "-26 -7 -2 2")
# Eight arpeggio notes a bar (half a second each) per chord; r is a rest.
patterns=("-2 3 7 10 14 10 7 3" "0 3 7 12 10 7 3 7" "-4 0 3 7 8 7 3 0" "-2 2 5 10 7 5 2 5")

# Pads: each chord lasts a bar and a second, so neighbours cross-fade instead of dipping.
pad_parts=()
for ((b = 0; b < bars; b++)); do
    read -r bass p1 p2 p3 <<<"${chords[$((b % 4))]}"
    sox -r $rate -c 4 -n "$tmp/chord$b.wav" synth $((bar + 1)) sine %$bass sine %$p1 sine %$p2 sine %$p3 \
        remix 1v0.34,2v0.22,3v0.22,4v0.18 tremolo 0.25 20 fade h 1.2 0 1.6 pad $((b * bar))
    pad_parts+=("$tmp/chord$b.wav")
done
sox -m "${pad_parts[@]}" "$tmp/pads.wav" lowpass 1800

# Arpeggio: the plucked notes, made once each, cut to half a second with a short fade so every note
# ends at silence; the second and fourth times round play every other note for some air.
sox -n -r $rate -c 1 "$tmp/rest.wav" trim 0 0.5
melody=()
for ((b = 0; b < bars; b++)); do
    read -r -a notes <<<"${patterns[$((b % 4))]}"
    sparse=$(((b / 4) % 2))
    for i in "${!notes[@]}"; do
        n="${notes[$i]}"
        if [ "$sparse" -eq 1 ] && [ $((i % 2)) -eq 1 ]; then
            melody+=("$tmp/rest.wav")
            continue
        fi
        if [ ! -f "$tmp/note$n.wav" ]; then
            sox -n -r $rate -c 1 "$tmp/note$n.wav" synth 0.5 pluck %$n 0 0 60 fade q 0.01 0.5 0.2 lowpass 2500
        fi
        melody+=("$tmp/note$n.wav")
    done
done
sox "${melody[@]}" "$tmp/melody.wav"

# Mix, let it ring in a soft room, then fold the tail past the loop length onto the beginning.
sox -m -v 1.0 "$tmp/pads.wav" -v 0.32 "$tmp/melody.wav" "$tmp/mix.wav" gain -8 pad 0 4 reverb 40 50 70
sox "$tmp/mix.wav" "$tmp/head.wav" trim 0 $loop
sox "$tmp/mix.wav" "$tmp/tail.wav" trim $loop
sox -m -v 1 "$tmp/head.wav" -v 1 "$tmp/tail.wav" "$tmp/folded.wav" trim 0 $loop
# Quiet under the effects: the music peaks 6 dB below full scale.
sox "$tmp/folded.wav" -b 16 "$out" gain -n -6
