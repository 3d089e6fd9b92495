#!/usr/bin/env bash
# Fails when a C++ file of src/, tests/, bench/ or fuzz/ differs from what clang-format makes of
# it (the tree's .clang-format) and names the files. With --fix, formats them in place instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/check-format.$$; then
  grep -oE '^[^:]+\.(cpp|h)' /tmp/check-format.$$ | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/check-format.$$
  echo "run tools/check-format.sh --fix"
  exit 1
fi
rm -f /tmp/check-format.$$
