#!/usr/bin/env bash
# make-sounds.sh OUTDIR
#
# Writes the pieces the clock joins into spoken phrases, and its signals, into
# OUTDIR: 22050 Hz mono 16-bit PCM WAV. espeak-ng's Russian voice speaks, sox
# trims, levels and synthesises. The same tools give the same files on every
# run: sox -R seeds its generators with a fixed number, and -D leaves out
# dither, whose noise would differ from run to run.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
for tool in espeak-ng sox; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-sounds: $tool is not installed (Debian package $tool)" >&2
        exit 1
    fi
done

OUT=$1
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

SOX=(sox -R -D)
FORMAT=(-r 22050 -c 1 -b 16 -e signed-integer)

# One spoken piece. Silence is cut at both ends so that joined pieces flow,
# 30 ms are kept as a breath, and the peak is brought to -3 dBFS so that
# pieces of one phrase sound equally loud.
speak() {
    local name=$1 text=$2
    espeak-ng -v ru -w "$TMP/raw.wav" "$text"
    "${SOX[@]}" "$TMP/raw.wav" "${FORMAT[@]}" "$OUT/$name.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        gain -n -3 pad 0.03 0.03
}

# Numbers in the masculine form (hours, and minutes ending in 3..9 or teens).
speak 0 "ноль"
speak 1 "один"
speak 2 "два"
speak 3 "три"
speak 4 "четыре"
speak 5 "пять"
speak 6 "шесть"
speak 7 "семь"
speak 8 "восемь"
speak 9 "девять"
speak 10 "десять"
speak 11 "одиннадцать"
speak 12 "двенадцать"
speak 13 "тринадцать"
speak 14 "четырнадцать"
speak 15 "пятнадцать"
speak 16 "шестнадцать"
speak 17 "семнадцать"
speak 18 "восемнадцать"
speak 19 "девятнадцать"
speak 20 "двадцать"
speak 21 "двадцать один"
speak 22 "двадцать два"
speak 23 "двадцать три"
speak 30 "тридцать"
speak 40 "сорок"
speak 50 "пятьдесят"
# "минута" is feminine: одна минута, две минуты.
speak 1m "одна"
speak 2m "две"

speak chas "час"
speak chasa "часа"
speak chasov "часов"
speak minuta "минута"
speak minuti "минуты"
speak minut "минут"
speak rovno "ровно"

speak gn "Доброй ночи"
speak gm "Доброе утро"
speak gd "Добрый день"
speak ge "Добрый вечер"
speak sd "Спокойной ночи"
speak gb "До свидания"
speak se "Хорошего вечера"
speak rb "Перезагружаюсь. До встречи"

# A note of the signals: a 5 ms attack, then a decay of the given shape over
# the whole note (sox fade shapes: h half sine, l logarithmic, t linear).
note() {
    local file=$1 seconds=$2 hertz=$3 shape=${4:-h} wave=${5:-sine}
    "${SOX[@]}" -n "${FORMAT[@]}" "$file" synth "$seconds" "$wave" "$hertz" \
        fade "$shape" 0.005 "$seconds" "$seconds"
}

# do: a rising fourth, G5 then C6, said before the time (0.57 s).
note "$TMP/do1.wav" 0.22 784
note "$TMP/do2.wav" 0.35 1047
"${SOX[@]}" "$TMP/do1.wav" "$TMP/do2.wav" "${FORMAT[@]}" "$OUT/do.wav" gain -n -3

# ding: a struck bar for the half hour. Its partials (1 : 2.76 : 5.40) decay
# logarithmically, the higher the sooner; the fundamental is cut from a longer
# decay so that it still rings at the end of the 1.5 s. sox -m pads the
# shorter partials with silence; the weights add up to 1 so nothing clips.
"${SOX[@]}" -n "${FORMAT[@]}" "$TMP/ding1.wav" synth 4.5 sine 880 fade l 0.002 4.5 4.5 trim 0 1.5
"${SOX[@]}" -n "${FORMAT[@]}" "$TMP/ding2.wav" synth 1.5 sine 2429 fade l 0.002 1.5 1.5
"${SOX[@]}" -n "${FORMAT[@]}" "$TMP/ding3.wav" synth 0.6 sine 4752 fade l 0.002 0.6 0.6
"${SOX[@]}" -m -v 0.6 "$TMP/ding1.wav" -v 0.27 "$TMP/ding2.wav" -v 0.13 "$TMP/ding3.wav" "${FORMAT[@]}" "$OUT/ding.wav" \
    fade t 0 1.5 0.1 gain -n -3

# bud: an alarm bell, two inharmonic tones struck 20 times a second (a 50%
# square wave gates them), 0.5 s to be repeated; loud on purpose.
"${SOX[@]}" -n "${FORMAT[@]}" "$TMP/bud1.wav" synth 0.5 sine 1400 synth 0.5 square amod 20
"${SOX[@]}" -n "${FORMAT[@]}" "$TMP/bud2.wav" synth 0.5 sine 2150 synth 0.5 square amod 20
"${SOX[@]}" -m "$TMP/bud1.wav" "$TMP/bud2.wav" "${FORMAT[@]}" "$OUT/bud.wav" fade t 0.003 0.5 0.01 gain -n -1

# mail: a quick rising arpeggio, C6 E6 G6 and a held C7 (0.67 s).
note "$TMP/mail1.wav" 0.09 1047 h triangle
note "$TMP/mail2.wav" 0.09 1319 h triangle
note "$TMP/mail3.wav" 0.09 1568 h triangle
note "$TMP/mail4.wav" 0.40 2093 h triangle
"${SOX[@]}" "$TMP/mail1.wav" "$TMP/mail2.wav" "$TMP/mail3.wav" "$TMP/mail4.wav" "${FORMAT[@]}" "$OUT/mail.wav" gain -n -3
