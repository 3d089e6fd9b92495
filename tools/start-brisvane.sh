#!/usr/bin/env bash
# Installs the packages, builds, lays out the application folder build/app and starts Brisvane in
# it. Without a display it says so and runs the command-line self-check instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-packages.sh"
"$root/tools/build.sh"
app="${BUILD_DIR:-$root/build}/app"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app/brisvane"
fi
echo "No display found (DISPLAY is not set): running the command-line self-check in $app instead."
exec "$app/brisvane-cli" self-check
