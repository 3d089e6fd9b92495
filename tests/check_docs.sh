#!/usr/bin/env bash
# check_docs.sh ROOT PROGRAM...: the user guide ROOT/docs/使用说明.md and the README stay in step
# with the tree. Fails, naming what is wrong, when a picture they show is missing, when a picture
# in docs/images is shown nowhere in the guide, or when the usage lines a PROGRAM's --help prints
# are not in the guide word for word.
set -uo pipefail
root="$1"
shift
guide="$root/docs/使用说明.md"
status=0
fail() {
  echo "$1"
  status=1
}

for doc in "$guide" "$root/README.md"; do
  while IFS= read -r link; do
    [ -f "$(dirname "$doc")/$link" ] || fail "$(basename "$doc") shows a missing picture: $link"
  done < <(grep -oP '!\[[^]]*\]\(\K[^)]+' "$doc")
done

for image in "$root"/docs/images/*.png; do
  grep -qF "(images/$(basename "$image"))" "$guide" || fail "the guide never shows docs/images/$(basename "$image")"
done

# The usage: the first line ("用法：...") and the lines that continue it (six blanks or more).
for program in "$@"; do
  usage="$("$program" --help 2>&1 | awk 'NR == 1 || /^      / { print; next } { exit }')"
  if [ -z "$usage" ]; then
    fail "$(basename "$program") --help printed no usage"
    continue
  fi
  if [[ "$(cat "$guide")" != *"$usage"* ]]; then
    fail "the guide's usage of $(basename "$program") differs from its --help:"
    echo "$usage"
  fi
done
exit $status
