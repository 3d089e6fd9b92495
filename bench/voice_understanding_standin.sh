#!/usr/bin/env bash
# Test aid for bench/voice_understanding.py only: stands in for the `voices` and `say` commands of
# brisvane-cli through the espeak-ng and flite programs, so that the benchmark can be run and
# checked on a build that lacks those commands:
#   BRISVANE_CLI=bench/voice_understanding_standin.sh bench/voice_understanding.py
# It is not part of any program or test; it speaks plain text only (tags are dropped).
#   voices                                           one line per voice, tab-separated: display
#                                                    name, stored name, language id, engine,
#                                                    "default" or empty
#   say [--voice NAME] [--rate N] --out FILE.wav TEXT   16 kHz 16-bit mono WAV
set -euo pipefail

flite_voices=(slt rms awb kal16 kal)
default_english=cmu_us_slt
default_chinese=sit/cmn-Latn-pinyin

# Windows language id of an espeak-ng language code, as the speech engine maps the English and
# Chinese ones; a code not listed is looked up without its last "-" part.
language_id() {
    local code=$1
    while :; do
        case $code in
            en-us) echo 409; return ;;
            en-029) echo 2409; return ;;
            en) echo 809; return ;;
            cmn | zh) echo 804; return ;;
        esac
        [[ $code == *-* ]] || { echo 0; return; }
        code=${code%-*}
    done
}

espeak_voices() {
    # Pty Language Age/Gender VoiceName File Other...; mbrola voices need data that is not there.
    espeak-ng --voices | awk 'NR > 1 && $5 !~ /^mb\// { print $2 "\t" $4 "\t" $5 }'
}

voices() {
    local v
    for v in "${flite_voices[@]}"; do
        local mark=""
        [[ cmu_us_$v == "$default_english" ]] && mark=default
        printf 'Flite %s\tcmu_us_%s\t409\tflite\t%s\n' "${v^^}" "$v" "$mark"
    done
    local code name file
    while IFS=$'\t' read -r code name file; do
        local mark=""
        [[ $file == "$default_chinese" ]] && mark=default
        printf '%s\t%s\t%s\tespeak-ng\t%s\n' "${name//_/ }" "$file" "$(language_id "$code")" "$mark"
    done < <(espeak_voices)
}

say() {
    local voice=$default_english rate="" out="" text=""
    while (($#)); do
        case $1 in
            --voice) voice=$2; shift 2 ;;
            --rate) rate=$2; shift 2 ;;
            --out) out=$2; shift 2 ;;
            *) text=$1; shift ;;
        esac
    done
    [[ -n $out ]] || { echo "say: --out missing" >&2; return 2; }
    text=$(sed 's/<[^>]*>//g' <<<"$text")
    local raw
    raw=$(mktemp --suffix=.wav)
    trap 'rm -f "$raw"' RETURN
    # A display name is taken as well as a stored name.
    local line stored="" engine=""
    while IFS=$'\t' read -r -a line; do
        if [[ ${line[0],,} == "${voice,,}" || ${line[1],,} == "${voice,,}" ]]; then
            stored=${line[1]} engine=${line[3]}
            break
        fi
    done < <(voices)
    [[ -n $stored ]] || { echo "say: no voice $voice" >&2; return 1; }
    if [[ $engine == flite ]]; then
        local stretch=()
        # The markup's rate runs from -10 to 10, 0 the normal speed.
        [[ -n $rate ]] && stretch=(--setf duration_stretch="$(awk -v r="$rate" 'BEGIN { print 1 / (1 + r / 20) }')")
        flite -voice "${stored#cmu_us_}" "${stretch[@]}" -t "$text" -o "$raw"
    else
        local speed=()
        [[ -n $rate ]] && speed=(-s "$((175 + rate * 10))")
        espeak-ng -v "$stored" "${speed[@]}" -w "$raw" "$text"
    fi
    # No dither: the same text gives the same samples on every run.
    sox "$raw" -D -r 16000 -c 1 -b 16 "$out"
}

case ${1:-} in
    voices) voices ;;
    say) shift; say "$@" ;;
    *) echo "usage: $0 voices | say [--voice NAME] [--rate N] --out FILE.wav TEXT" >&2; exit 2 ;;
esac
