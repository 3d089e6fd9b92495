#!/usr/bin/env bash
# Installs the packages, builds only the programs and the demo's tools (not the tests and the
# benchmarks), lays out the application folder build/app and starts Brisvane in it. Without a
# display it says so, runs the command-line self-check, and in a fresh application folder imports
# the demo lesson into the sentence library, imports the demo word list, looks up sentences for the
# words without one and runs the batch.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-packages.sh" --programs
# app_folder speaks the letter clips and the demo lesson with brisvane-setup,
# brisvane-make-letters and brisvane-make-demo-lesson, which it builds first.
BUILD_TARGETS="brisvane brisvane-cli quorlen morvane app_folder" "$root/tools/build.sh" "$@"
app="${BUILD_DIR:-$root/build}/app"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app/brisvane"
fi
echo "No display found (DISPLAY is not set): running the command line in a fresh folder instead."
"$app/brisvane-cli" self-check
demo="$(mktemp -d "${TMPDIR:-/tmp}/brisvane-demo.XXXXXX")"
"$app/brisvane-setup" "$demo"
cp "$app/brisvane-cli" "$app/quorlen" "$demo/"
cp "$app/letter/"*.wav "$demo/letter/"
cp -r "$app/demo-lesson" "$demo/"
echo "== The demo lesson (LRC + MP3 pairs) enters the sentence library:"
"$demo/quorlen" --import "$demo/demo-lesson" --lesson "Demo lesson"
echo "== The demo word list is imported:"
"$demo/brisvane-cli" import "$root/data/demo-words.txt"
echo "== Words without a sentence get one from the library:"
"$demo/brisvane-cli" lookup
echo "== The batch run:"
"$demo/brisvane-cli" run
echo "The demo word list's MP3 and LRC files are in $demo/output"
