#!/usr/bin/env bash
# Makes resources/Avviso.mp3, the startup screen's alert: a soft two-note chime ("ding-dong",
# E6 then C6, each with a quieter octave partial and a bell-like fade), about 2 seconds, mono.
# Not run by the build: run it by hand after changing the sound, and commit the MP3.
# Needs sox and lame (apt-get install sox lame).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Avviso.mp3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=22050

# note NAME FREQUENCY LENGTH DELAY: a struck tone with its octave partial, starting after DELAY.
note() {
    local name=$1 freq=$2 length=$3 delay=$4
    sox -n -r $rate -c 1 "$work/$name-a.wav" synth "$length" sine "$freq" fade l 0.004 "$length" "$length" vol 0.55
    sox -n -r $rate -c 1 "$work/$name-b.wav" synth 0.5 sine "$(awk "BEGIN { print $freq * 2 }")" fade l 0.003 0.5 0.5 vol 0.12
    sox -m "$work/$name-a.wav" "$work/$name-b.wav" "$work/$name.wav" pad "$delay" 0
}
note ding 1318.51 1.3 0
note dong 1046.50 1.6 0.42

sox -m "$work/ding.wav" "$work/dong.wav" "$work/chime.wav" norm -4 fade 0 0 0.05
lame --quiet -m m -b 32 --resample 22.05 --tt "Avviso" "$work/chime.wav" "$out"
echo "$out: $(stat -c %s "$out") bytes, $(soxi -D "$work/chime.wav") s"
