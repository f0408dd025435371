#!/usr/bin/env bash
# Runs the fuzz targets of a ZARNIVOX_FUZZ build for a bounded time each, side
# by side. A crash, a failed check, a leak or a hang fails the run and leaves
# the input in <build>/crashes/.
# Usage: fuzz/run.sh <build-fuzz folder> [seconds, default 20] [target ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-20}
shift $(( $# > 1 ? 2 : 1 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(picture sound font scoreFile)

mkdir -p "$build/crashes" "$build/fuzz-logs"
# The targets' private folders: the score file is written and synced every run.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions="$top/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1

pids=()
for t in "${targets[@]}"; do
  # New inputs go to the build's own corpus; the repository's seeds stay as they are.
  mkdir -p "$build/fuzz-corpus/$t"
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t-" "$build/fuzz-corpus/$t" "$top/fuzz/corpus/$t" \
    > "$build/fuzz-logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-logs/$t.log" |
      grep -o '[0-9]*$') runs in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz_$t FAILED; its log, $build/fuzz-logs/$t.log, ends:"
    tail -n 40 "$build/fuzz-logs/$t.log"
  fi
done
[ "$failed" -eq 0 ] || { echo "The inputs that failed are in $build/crashes/"; exit 1; }
