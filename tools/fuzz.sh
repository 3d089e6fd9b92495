#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz (BUILD_DIR overrides) and runs
# each for SECONDS (default 60), one after another, on a copy of its seed corpus fuzz/corpus/NAME.
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]   (all targets when none is named)
# FUZZ_MAX_RUNS=N ends a target earlier, after N executions.
# Prints per target the executions done and whether it found anything; an input that crashed,
# broke a check, leaked or hung is kept in <build>/findings/NAME/ (until that target's next run),
# and the script exits 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRISVANE_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_all

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

export LC_ALL=C.UTF-8
# The targets that go through files write one per run: memory-backed, so that syncs cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=0
printf '%-24s %12s %8s %s\n' target executions seconds result
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  log="$build/logs/$name.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -n "$root/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  start=$(date +%s)
  status=0
  nice -n 10 "$build/fuzz/$name" -max_total_time="$seconds" -runs="${FUZZ_MAX_RUNS:--1}" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    result="nothing found"
  else
    result="FOUND (exit $status): $(ls "$findings" | tr '\n' ' ')see $log"
    failed=1
  fi
  printf '%-24s %12s %8s %s\n' "$name" "${runs:-?}" "$elapsed" "$result"
done
exit "$failed"
