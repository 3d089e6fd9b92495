#!/usr/bin/env bash
# Checks the Debian package on this machine, as root: the menu entries in the .deb pass
# desktop-file-validate and the icons are there; apt installs it; a new user's first command
# lays out ~/.local/share/brisvane, where the demo lesson, the demo word list and a run make
# MP3 and LRC files; installing the package again leaves that folder as it was; the three windows
# start; removing the package takes the programs away and leaves the folder as it was.
# The user is deleted at the end. Takes the .deb as its argument, else makes it with
# tools/make-package.sh. Leaves the machine without the package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package.sh: run it as root (it installs a package and adds a user)" >&2
  exit 2
fi
deb="${1:-}"
if [ -z "$deb" ]; then
  deb="$("$root/tools/make-package.sh" | tail -n 1)"
fi
deb="$(readlink -f "$deb")"
[ -f "$deb" ] || { echo "check-package.sh: no package at $deb" >&2; exit 2; }

user="brisvane-check-$$"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/brisvane-package.XXXXXX")"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq brisvane >/dev/null 2>&1 || true
  fi
  if getent passwd "$user" >/dev/null; then userdel -r "$user" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "check-package.sh: FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }

step "The menu entries and icons in $deb"
dpkg-deb -x "$deb" "$scratch/deb"
share="$scratch/deb/usr/share"
for entry in brisvane quorlen morvane; do
  desktop="$share/applications/$entry.desktop"
  [ -f "$desktop" ] || fail "no menu entry $entry.desktop"
  # Not even a hint: a hint is how it says an entry lands in the wrong menu.
  said="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $said"
  [ -z "$said" ] || fail "desktop-file-validate: $said"
  grep -qx "Categories=Education;Languages;" "$desktop" || fail "$entry.desktop: not in Education;Languages;"
  for key in 'Name\[zh_CN\]' 'Comment\[zh_CN\]'; do
    grep -q "^$key=" "$desktop" || fail "$entry.desktop has no $key"
  done
  [ -s "$share/icons/hicolor/scalable/apps/$entry.svg" ] || fail "no scalable icon $entry.svg"
  for size in 16 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$entry.png"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "no ${size}x${size} icon $png"
  done
done
dpkg-deb -f "$deb" Depends

step "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed=1
for program in brisvane brisvane-cli quorlen morvane; do
  [ -x "/usr/bin/$program" ] || fail "no /usr/bin/$program"
done

step "A new user: $user"
useradd -m -s /bin/sh "$user"
home="$(getent passwd "$user" | cut -d: -f6)"
as_user() {
  (cd "$home" && runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@")
}
folder="$home/.local/share/brisvane"
as_user brisvane-cli --version
as_user quorlen --version
as_user morvane --version
[ ! -e "$folder" ] || fail "--version laid out $folder"
as_user brisvane-cli self-check | tee "$scratch/self-check"
grep -qx "application folder: $folder" "$scratch/self-check" || fail "self-check did not work in $folder"
[ "$(stat -c %U "$folder")" = "$user" ] || fail "$folder does not belong to $user"
as_user quorlen --import /usr/lib/brisvane/demo-lesson --lesson "Demo lesson"
# The demo word list the package ships, as copied into the user's folder.
as_user brisvane-cli import "$folder/demo-lesson/demo-words.txt" 2>"$scratch/import.log" ||
  { cat "$scratch/import.log"; fail "brisvane-cli import"; }
as_user brisvane-cli lookup >/dev/null 2>"$scratch/lookup.log" ||
  { cat "$scratch/lookup.log"; fail "brisvane-cli lookup"; }
as_user brisvane-cli run 2>"$scratch/run.log" | tail -n 1 ||
  { cat "$scratch/run.log"; fail "brisvane-cli run"; }
mp3s="$(find "$folder/output" -name '*.mp3' | wc -l)"
lrcs="$(find "$folder/output" -name '*.lrc' | wc -l)"
echo "$mp3s MP3 and $lrcs LRC files in $folder/output"
if [ "$mp3s" -eq 0 ] || [ "$lrcs" -eq 0 ]; then
  fail "the run made no MP3 or no LRC files in $folder/output"
fi
# Nothing was written beside the programs.
diff <(dpkg -L brisvane | sort) \
  <({ find /usr/lib/brisvane; dpkg -L brisvane | grep -v "^/usr/lib/brisvane"; } | sort) ||
  fail "files appeared in /usr/lib/brisvane"
(cd "$folder" && find . -type f -exec sha256sum {} + | sort -k 2) >"$scratch/before"

step "apt-get install --reinstall (as an upgrade would), then the user's next start"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" >/dev/null
as_user brisvane-cli self-check >/dev/null
(cd "$folder" && find . -type f -exec sha256sum {} + | sort -k 2) >"$scratch/again"
diff "$scratch/before" "$scratch/again" || fail "the new installation changed $folder"

# The windows start from their links (no display: offscreen) and keep running; Brisvane, which
# saves its settings on the way out, ends the ordinary way when told to.
step "The windows"
for program in brisvane quorlen morvane; do
  as_user QT_QPA_PLATFORM=offscreen "$program" >"$scratch/window.log" 2>&1 &
  window=$!
  sleep 6
  kill -0 "$window" 2>/dev/null ||
    { cat "$scratch/window.log"; fail "$program did not keep running"; }
  pid="$(pgrep -u "$user" -x "$program")" || fail "no $program process of $user"
  kill -TERM "$pid"
  if wait "$window"; then ended=0; else ended=$?; fi
  if [ "$program" = brisvane ] && [ "$ended" != 0 ]; then
    cat "$scratch/window.log"
    fail "brisvane did not end cleanly"
  fi
  echo "$program: its window started"
done
(cd "$folder" && find . -type f -exec sha256sum {} + | sort -k 2) >"$scratch/before"

step "apt-get remove brisvane"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq brisvane >/dev/null
installed=0
for gone in /usr/lib/brisvane /usr/bin/brisvane /usr/bin/brisvane-cli /usr/bin/quorlen \
  /usr/bin/morvane /usr/share/applications/brisvane.desktop \
  /usr/share/icons/hicolor/scalable/apps/brisvane.svg; do
  if [ -e "$gone" ] || [ -L "$gone" ]; then fail "$gone is still there"; fi
done
(cd "$folder" && find . -type f -exec sha256sum {} + | sort -k 2) >"$scratch/after"
diff "$scratch/before" "$scratch/after" || fail "the removal changed $folder"
echo "package check passed"
