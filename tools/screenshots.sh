#!/usr/bin/env bash
# Makes the user guide's screenshots, docs/images/*.png: builds the programs, lays out a fresh
# application folder with the demo lesson in its sentence library and the demo word list in its
# word list, starts the programs on a virtual screen (Xvfb, display SCREENSHOT_DISPLAY, default :71)
# with a window manager, opens each window with mouse clicks and saves it. Run it again after a
# window changes. Needs xvfb, openbox, xdotool and imagemagick.
#
# The clicks are at places inside the windows, measured on the windows as they are laid out now:
# when a window's layout changes, look at the new pictures and correct the place here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
display="${SCREENSHOT_DISPLAY:-:71}"
images="$root/docs/images"

for tool in Xvfb openbox xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb openbox xdotool imagemagick)"; exit 1; }
done

BUILD_TARGETS="brisvane brisvane-cli quorlen morvane app_folder" "$root/tools/build.sh"

# A fixed place, so that the paths the windows show stay the same from run to run.
work="${TMPDIR:-/tmp}/brisvane-screenshots"
rm -rf "$work"
mkdir -p "$work/config" "$images"
app="$work/brisvane"
"$build/app/brisvane-setup" "$app" >/dev/null
cp "$build/app/brisvane" "$build/app/brisvane-cli" "$build/app/quorlen" "$build/app/morvane" "$app/"
cp "$build/app/letter/"*.wav "$app/letter/"
cp -r "$build/app/demo-lesson" "$app/"
export XDG_CONFIG_HOME="$work/config"
# Quorlen lets one copy run per runtime folder: one of our own, so that a Quorlen the user has
# open elsewhere does not take our windows.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# An (empty) word voice library, so that "英语录音" opens the add-voice window.
mkdir -p "$app/voices"
: >"$app/voices/words.idx"
mkdir -p "$XDG_CONFIG_HOME/Veskel"
printf 'IDX=%s\n' "$app/voices/words.idx" >"$XDG_CONFIG_HOME/Veskel/Tarnwick.conf"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "$1" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "the programs' output is in $work" >&2
  fi
}
trap 'cleanup $?' EXIT

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 &
pids=($! "${pids[@]}")
sleep 1

# window TITLE: the id of the visible window whose title matches TITLE (a regular expression).
window() {
  local id
  for _ in $(seq 75); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)"
    if [ -n "$id" ]; then
      sleep 1
      echo "$id"
      return
    fi
    sleep 0.2
  done
  echo "no window \"$1\"" >&2
  exit 1
}

# click ID X Y [COUNT]: clicks at X, Y inside window ID.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" 1
  xdotool mousemove 0 0
  sleep 1
}

# close ID: closes window ID as its close box would (the window manager's Alt+F4).
close() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  sleep 1
}

# shot ID NAME: saves window ID (without its frame) as docs/images/NAME.png, in 256 colours.
shot() {
  import -window "$1" "$work/shot.png"
  convert "$work/shot.png" -strip -dither None -colors 256 "PNG8:$images/$2.png"
  echo "$images/$2.png"
}

# Quorlen's import window with the demo lesson's files chosen for import, in the still empty
# library; then the lesson and the word list go in from the command line.
(cd "$app" && exec ./quorlen) >"$work/quorlen.log" 2>&1 &
pids=($! "${pids[@]}")
import="$(window '^Brisvane扩展例句添加$')"
click "$import" 50 416
window '^选择目录$' >/dev/null
xdotool type "$app/demo-lesson"
xdotool key Return
sleep 2
click "$import" 320 146
shot "$import" quorlen-import
kill "${pids[0]}"
pids=("${pids[@]:1}")
sleep 1
"$app/quorlen" --import "$app/demo-lesson" --lesson "Demo lesson" >/dev/null
"$app/brisvane-cli" import "$root/data/demo-words.txt" >/dev/null 2>&1

# Brisvane: the main window, the word list preview, the sentence chooser, the settings, the lesson scope, the add-voice
# window.
(cd "$app" && exec ./brisvane) >"$work/brisvane.log" 2>&1 &
pids=($! "${pids[@]}")
main="$(window '^Brisvane  \(ver')"
shot "$main" brisvane-main
# "Load" with the demo word list: the preview, closed without importing.
click "$main" 394 328
window '^导入单词表$' >/dev/null
xdotool type "$root/data/demo-words.txt"
xdotool key Return
preview="$(window '^导入单词：')"
shot "$preview" brisvane-import-preview
close "$preview"
# The last word of the list (lunch) has a sentence from the demo lesson; "..." offers the
# lesson's sentences for it.
click "$main" 40 30
xdotool key End
sleep 1
click "$main" 810 140
chooser="$(window '扩展真人语音例句选择')"
shot "$chooser" brisvane-chooser
close "$chooser"
click "$main" 790 719
settings="$(window '^语音设置$')"
shot "$settings" brisvane-settings
click "$settings" 699 56
scope="$(window '^例句搜索课文$')"
shot "$scope" brisvane-lesson-scope
close "$scope"
click "$settings" 84 496
addvoice="$(window '^单词英语发音录音')"
shot "$addvoice" brisvane-add-voice
kill "${pids[0]}"
pids=("${pids[@]:1}")
sleep 1

# Quorlen: the library browser, the lesson rename window, the sentence search.
(cd "$app" && exec ./quorlen) >>"$work/quorlen.log" 2>&1 &
pids=($! "${pids[@]}")
import="$(window '^Brisvane扩展例句添加$')"
click "$import" 404 416
browser="$(window '^语音文件管理$')"
shot "$browser" quorlen-browser
click "$browser" 55 63 2
rename="$(window '^课程改名$')"
shot "$rename" quorlen-rename
kill "${pids[0]}"
pids=("${pids[@]:1}")
sleep 1
(cd "$app" && exec ./quorlen 按例句管理) >>"$work/quorlen.log" 2>&1 &
pids=($! "${pids[@]}")
search="$(window '^例句管理$')"
shot "$search" quorlen-search
kill "${pids[0]}"
pids=("${pids[@]:1}")
sleep 1

# Morvane, started in the demo lesson's folder.
(cd "$app/demo-lesson" && exec ../morvane) >"$work/morvane.log" 2>&1 &
pids=($! "${pids[@]}")
morvane="$(window '^Morvane$')"
shot "$morvane" morvane
