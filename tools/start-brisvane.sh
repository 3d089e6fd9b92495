#!/usr/bin/env bash
# Installs the packages, builds, lays out the application folder build/app and starts Brisvane in
# it. Without a display it says so, runs the command-line self-check, and imports the demo word
# list into a fresh application folder and runs the batch on it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-packages.sh"
"$root/tools/build.sh"
app="${BUILD_DIR:-$root/build}/app"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app/brisvane"
fi
echo "No display found (DISPLAY is not set): running the command line in a fresh folder instead."
"$app/brisvane-cli" self-check
demo="$(mktemp -d "${TMPDIR:-/tmp}/brisvane-demo.XXXXXX")"
"$app/brisvane-setup" "$demo"
cp "$app/brisvane-cli" "$demo/"
cp "$app/letter/"*.wav "$demo/letter/"
"$demo/brisvane-cli" import "$root/data/demo-words.txt"
"$demo/brisvane-cli" run
echo "The demo word list's MP3 and LRC files are in $demo/output"
