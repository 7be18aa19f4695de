#!/usr/bin/env bash
# The incremental rebuild after touching one source, in the release preset (or the preset given as the
# first argument): the wall time of `cmake --build --preset <preset>` once the tree is up to date. Run by
# hand from anywhere in the repository: bench/bench_rebuild.sh [release|run]. Target: touching a data/ .cpp
# and rebuilding the release preset under 15 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-release}
cmake --preset release >/dev/null
cmake --build --preset "$preset" >/dev/null  # up to date before the first measurement

# The sources touched, one a row: a data/ source, the record-file library the content tools write with,
# another platform/sys source, and the header nearly everything includes.
sources=(data/globals_options.cpp platform/sys/ms_clock.cpp platform/sys/record_file.cpp data/globals.h)

printf '%-32s %10s %8s %s\n' "touched" "seconds" "steps" "content steps rerun"
for source in "${sources[@]}"; do
  touch "$source"
  log=$(mktemp)
  start=$(date +%s.%N)
  cmake --build --preset "$preset" >"$log"
  end=$(date +%s.%N)
  steps=$(grep -c '^\[[0-9]*/[0-9]*\]' "$log" || true)
  content=$(grep -o 'Making the [a-z ,]*' "$log" | sed 's/Making the //' | paste -sd ';' - || true)
  printf '%-32s %10.1f %8s %s\n' "$source" "$(echo "$end - $start" | bc)" "$steps" "${content:-none}"
  rm -f "$log"
done
