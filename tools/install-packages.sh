#!/usr/bin/env bash
# Installs every Debian package the build, the programs, the tests and the Debian package need.
# With --programs, only those that building and running the programs need (not the tests' tools,
# sanitizer runtime and virtual screen, nor the packaging tools), as tools/start-brisvane.sh does.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev libespeak-ng-dev flite1-dev libmp3lame-dev libmpg123-dev
  libsndfile1-dev libsoxr-dev libsqlcipher-dev libtag1-dev libebur128-dev
  espeak-ng-data gstreamer1.0-plugins-good fonts-noto-cjk fonts-liberation qt6-translations-l10n
  sqlcipher ffmpeg sox lame mpg123 espeak-ng xvfb xauth pulseaudio pulseaudio-utils libxcb1-dev
  dpkg-dev librsvg2-bin desktop-file-utils file
)
# Needed only by the tests, the fuzz targets, the formatting check and the Debian package.
tests_only=(
  clang clang-format libclang-rt-14-dev sqlcipher ffmpeg sox lame mpg123 espeak-ng xvfb xauth
  pulseaudio pulseaudio-utils libxcb1-dev dpkg-dev librsvg2-bin desktop-file-utils file
)
if [ "${1:-}" = "--programs" ]; then
  wanted=()
  for p in "${packages[@]}"; do
    [[ " ${tests_only[*]} " == *" $p "* ]] || wanted+=("$p")
  done
  packages=("${wanted[@]}")
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
