#!/usr/bin/env bash
# Every folder of src/ may include its own headers and those of the folders below it, never a
# folder beside or above it; and a core file (one outside the widgets/ folders and app/) never
# includes a window file (one in a widgets/ folder). Prints each include that breaks a rule;
# fails when there is one.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
# Lowest first; folders on one line share a level and may not include each other.
levels=(
  "store"
  "base"
  "platform"
  "settings wordlists"
  "audio"
  "sentences splitter voice"
  "shell manager"
  "app"
)
declare -A level
for i in "${!levels[@]}"; do
  for folder in ${levels[$i]}; do level[$folder]=$i; done
done
bad=0
for dir in "$src"/*/; do
  folder="$(basename "$dir")"
  if [ -z "${level[$folder]+x}" ]; then
    echo "src/$folder has no place in the folder order"; bad=1; continue
  fi
  while IFS=: read -r file line text; do
    target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")"
    if [ "$target" != "$folder" ] &&
       { [ -z "${level[$target]+x}" ] || [ "${level[$target]}" -ge "${level[$folder]}" ]; }; then
      echo "${file#"$src"/}:$line: $folder includes $target: $text"; bad=1
    fi
    if [ "$folder" != "app" ] && [[ "$file" != */widgets/* ]] && [[ "$text" == *'/widgets/'* ]]; then
      echo "${file#"$src"/}:$line: a core file includes a window file: $text"; bad=1
    fi
  done < <(grep -rnE '^#include "[^/"]+/' "$dir" /dev/null || true)
done
exit $bad
