#!/usr/bin/env bash
# Every folder of src/ may include its own headers and those of the folders below it, never a
# folder beside or above it. Prints each include that breaks the order; fails when there is one.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
# Lowest first; folders on one line share a level and may not include each other.
levels=(
  "store"
  "base"
  "platform"
  "settings"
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
    [ "$target" = "$folder" ] && continue
    if [ -z "${level[$target]+x}" ] || [ "${level[$target]}" -ge "${level[$folder]}" ]; then
      echo "${file#"$src"/}:$line: $folder includes $target: $text"; bad=1
    fi
  done < <(grep -nE '^#include "[^/"]+/' "$dir"* /dev/null || true)
done
exit $bad
