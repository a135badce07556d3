#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs each one, printing its table.
#   bench/run.sh [extra Google Benchmark flags, e.g. --benchmark_repetitions=5]
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo/build-bench"

cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_BUILD_BENCH=ON \
  -DTARVIK_BUILD_TESTS=OFF ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir"

export QT_QPA_PLATFORM=offscreen TARVIK_PAUSE_SCALE=0 TARVIK_ANIMATION_SCALE=0
for program in "$build_dir"/bench/*Bench; do
  echo "== $(basename "$program")"
  "$program" "$@"
done
