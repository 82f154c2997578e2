#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Synthesises the game's three sound cues with sox into art/sounds:
#   sound1.wav  a control system is smashed: a metal clang with a crunch
#   sound2.wav  a mine or a shell goes off: an explosion
#   sound3.wav  one full turn of the mud spin: a short whirring slip
# All are mono, 16-bit PCM at 44.1 kHz, peak at -1.5 dBFS, faded at both ends.
# sox runs in repeatable mode (-R) without dither (-D), so the noise is the
# same every time and the files come out byte for byte identical.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages sox

out=art/sounds
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

sx() { sox -R -D -V1 "$@"; }
fmt=(-r 44100 -b 16)

# Cue 1: four inharmonic plucked partials ring like struck sheet metal, a
# short burst of overdriven brown noise gives the crunch.
sx -r 44100 -c 4 -n "${fmt[@]}" -c 1 "$tmp/metal.wav" synth 0.42 pluck 311 pluck 743 pluck 1187 pluck 1873 \
  remix - fade l 0 0.42 0.40
sx -n "${fmt[@]}" -c 1 "$tmp/crunch.wav" synth 0.42 brownnoise \
  highpass 300 overdrive 20 fade l 0 0.42 0.30 fade l 0 0.42 0.40
sx -m -v 1.4 "$tmp/metal.wav" -v 0.6 "$tmp/crunch.wav" "${fmt[@]}" -c 1 "$out/sound1.wav" \
  fade q 0.003 0.42 0.06 gain -n -1.5

# Cue 2: a rumble of filtered brown noise over a thump that falls in pitch.
sx -n "${fmt[@]}" -c 1 "$tmp/rumble.wav" synth 0.95 brownnoise \
  lowpass 1200 overdrive 14 fade l 0 0.95 0.90
sx -n "${fmt[@]}" -c 1 "$tmp/thump.wav" synth 0.6 sine 120:30 \
  fade l 0 0.6 0.58 pad 0 0.35
sx -m -v 0.9 "$tmp/rumble.wav" -v 0.8 "$tmp/thump.wav" "${fmt[@]}" -c 1 "$out/sound2.wav" \
  fade q 0.003 0.95 0.3 gain -n -1.5

# Cue 3: a rising whirr with a wobble and a breath of noise for the slip.
sx -n "${fmt[@]}" -c 1 "$tmp/whirr.wav" synth 0.11 sawtooth 220:520 tremolo 70 60 lowpass 2400
sx -n "${fmt[@]}" -c 1 "$tmp/slip.wav" synth 0.11 pinknoise bandpass 1800 900
sx -m -v 0.8 "$tmp/whirr.wav" -v 0.5 "$tmp/slip.wav" "${fmt[@]}" -c 1 "$out/sound3.wav" \
  fade q 0.01 0.11 0.03 gain -n -1.5

for f in "$out"/sound1.wav "$out"/sound2.wav "$out"/sound3.wav; do
  echo "$f"
done
