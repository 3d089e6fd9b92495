#!/usr/bin/env python3
"""How well a listener understands each English voice: every installed English voice speaks a fixed
set of everyday sentences (bench/data/everyday-sentences.txt) through `brisvane-cli say`, a speech
recogniser (pocketsphinx, US English model) writes down what it hears, and the word error rate of
that against the sentence is the voice's score (lower is clearer).

Run by hand, from the source folder, after building brisvane-cli:
    apt-get install -y pocketsphinx pocketsphinx-en-us     # the recogniser, for this bench only
    bench/voice_understanding.py                           # every English voice, 2 at a time
    bench/voice_understanding.py --voices 'slt|en-us'      # voices whose display or stored name
                                                           # matches the pattern (regex, any case)
    bench/voice_understanding.py --jobs 1 --keep /tmp/wer  # one voice at a time; keep the WAVs
                                                           # and a TSV of what was heard per voice
Options: --voices PATTERN, --jobs 1|2 (voices spoken at once, at most 2), --rate N (passed to
`say`), --sentences FILE, --keep DIR, --details (print each misheard sentence).

The command is $BRISVANE_CLI, else build/app/brisvane-cli. It must have `voices` (one line per voice,
tab-separated: display name, stored name, hexadecimal language id(s) separated by ";", engine, and
"default" for the default English and Chinese voices) and `say [--voice NAME] [--rate N] --out
FILE.wav TEXT`. A voice is English when the low byte of one of its language ids is 0x09 (409, 809,
2409, ...). The recogniser's model paths can be moved with $POCKETSPHINX_MODEL (the folder holding
en-us/, en-us.lm.bin and cmudict-en-us.dict).

Both texts are put in lower case with punctuation dropped ("twenty-three" -> "twenty three",
"o'clock" -> "oclock"); the word error rate is the word-level edit distance summed over all
sentences, divided by the number of reference words. A sentence the voice fails to speak counts
as heard as nothing. The recogniser's language model is a general one, so even a perfect voice
scores above zero: compare voices with each other, not with zero.

Exit status: 0 done, 1 the command failed or no voice matched, 2 the recogniser or the command is
missing.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL = os.environ.get("POCKETSPHINX_MODEL", "/usr/share/pocketsphinx/model/en-us")
TIMEOUT = 120  # seconds for one `say` or one recognition


def normalise(text):
    text = text.lower().replace("'", "").replace("\u2019", "")
    return re.sub(r"[^a-z0-9]+", " ", text).split()


def word_distance(reference, heard):
    """Levenshtein distance between two word lists (substitutions, deletions, insertions)."""
    previous = list(range(len(heard) + 1))
    for i, ref_word in enumerate(reference, 1):
        current = [i]
        for j, heard_word in enumerate(heard, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1,
                               previous[j - 1] + (ref_word != heard_word)))
        previous = current
    return previous[-1]


def read_sentences(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def is_english(language):
    for part in language.split(";"):
        try:
            if int(part.strip(), 16) & 0xFF == 0x09:
                return True
        except ValueError:
            pass
    return False


def list_voices(cli):
    result = subprocess.run([cli, "voices"], capture_output=True, text=True, timeout=TIMEOUT)
    if result.returncode != 0:
        sys.exit(f"{cli} voices failed with status {result.returncode}: {result.stderr.strip()}")
    voices = []
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) < 4:
            continue
        fields += [""] * (5 - len(fields))
        voices.append({"display": fields[0], "stored": fields[1], "language": fields[2],
                       "engine": fields[3], "default": fields[4].strip() == "default"})
    return voices


def say(cli, voice, rate, text, wav):
    """Speaks `text` into `wav` by the stored name, else by the display name; True when done."""
    for name in (voice["stored"], voice["display"]):
        args = [cli, "say", "--voice", name]
        if rate is not None:
            args += ["--rate", str(rate)]
        args += ["--out", wav, text]
        if os.path.exists(wav):
            os.remove(wav)
        try:
            result = subprocess.run(args, capture_output=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            continue
        if result.returncode == 0 and os.path.exists(wav) and os.path.getsize(wav) > 44:
            return True
    return False


def recognise(wav):
    result = subprocess.run(
        ["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
         "-lm", os.path.join(MODEL, "en-us.lm.bin"),
         "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", os.devnull],
        capture_output=True, text=True, timeout=TIMEOUT)
    # One line per stretch of speech between pauses.
    return " ".join(result.stdout.split())


def measure(cli, voice, sentences, rate, folder):
    errors = words = failed = 0
    heard_lines = []
    safe = re.sub(r"[^A-Za-z0-9_.-]+", "_", voice["stored"] or voice["display"])
    for number, sentence in enumerate(sentences, 1):
        wav = os.path.join(folder, f"{safe}-{number:02d}.wav")
        heard = recognise(wav) if say(cli, voice, rate, sentence, wav) else None
        if heard is None:
            failed += 1
        reference = normalise(sentence)
        distance = word_distance(reference, normalise(heard or ""))
        errors += distance
        words += len(reference)
        heard_lines.append((number, distance, len(reference), sentence,
                            "(not spoken)" if heard is None else heard))
    if folder:
        with open(os.path.join(folder, f"{safe}.tsv"), "w", encoding="utf-8") as f:
            f.write("sentence\terrors\twords\treference\theard\n")
            for line in heard_lines:
                f.write("\t".join(str(field) for field in line) + "\n")
    return {"errors": errors, "words": words, "failed": failed, "heard": heard_lines}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--voices", help="regular expression on display or stored name")
    parser.add_argument("--jobs", type=int, default=2, help="voices at once (1 or 2)")
    parser.add_argument("--rate", type=int, help="rate passed to say")
    parser.add_argument("--sentences", default=os.path.join(HERE, "data", "everyday-sentences.txt"))
    parser.add_argument("--keep", help="folder that keeps the WAV files and what was heard")
    parser.add_argument("--details", action="store_true", help="print each misheard sentence")
    options = parser.parse_args()

    cli = os.environ.get("BRISVANE_CLI",
                         os.path.join(os.path.dirname(HERE), "build", "app", "brisvane-cli"))
    if not shutil.which("pocketsphinx_continuous") or not os.path.isfile(
            os.path.join(MODEL, "en-us.lm.bin")):
        print("pocketsphinx_continuous or its US English model is not installed "
              "(apt-get install pocketsphinx pocketsphinx-en-us): nothing measured")
        return 2
    if not shutil.which(cli):
        print(f"{cli} not found or not executable (set BRISVANE_CLI): nothing measured")
        return 2

    sentences = read_sentences(options.sentences)
    pattern = re.compile(options.voices, re.IGNORECASE) if options.voices else None
    voices = [v for v in list_voices(cli) if is_english(v["language"])]
    default = next((v for v in voices if v["default"]), None)
    if pattern:
        voices = [v for v in voices if pattern.search(v["display"]) or pattern.search(v["stored"])]
    if not voices:
        print("no English voice" + (f" matches {options.voices}" if pattern else ""))
        return 1

    jobs = max(1, min(options.jobs, 2))
    print(f"{len(voices)} English voices, {len(sentences)} sentences, {jobs} at a time "
          f"({cli})", flush=True)
    with tempfile.TemporaryDirectory() as scratch:
        folder = options.keep or scratch
        os.makedirs(folder, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(
                lambda v: measure(cli, v, sentences, options.rate, folder), voices))

    rows = []
    for voice, result in zip(voices, results):
        wer = 100.0 * result["errors"] / max(1, result["words"])
        note = " (default English)" if voice["default"] else ""
        if result["failed"]:
            note += f" ({result['failed']} not spoken)"
        rows.append((voice["display"], voice["stored"], voice["engine"], f"{wer:.1f}", note))
        voice["wer"] = wer
    headers = ("voice", "stored name", "engine", "WER %", "")
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(headers)]
    for row in [headers] + rows:
        print("  ".join(field.ljust(widths[i]) if i != 3 else field.rjust(widths[i])
                        for i, field in enumerate(row)).rstrip())
    if options.details:
        for voice, result in zip(voices, results):
            for number, distance, _, sentence, heard in result["heard"]:
                if distance:
                    print(f"{voice['stored']} #{number} ({distance}): {sentence} -> {heard}")
    if default and "wer" in default:
        print(f"default English voice WER: {default['wer']:.1f} %")
    else:
        name = default["display"] if default else "none marked"
        print(f"default English voice WER: not measured ({name} not among the voices run)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
