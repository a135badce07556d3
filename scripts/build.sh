#!/usr/bin/env bash
# Configures and builds Tarvik with Ninja, warnings as errors.
#   scripts/build.sh [BUILD_DIR] [TARGET]   (default: build, every target)
# Extra CMake arguments come from CMAKE_ARGS, e.g.
#   CMAKE_ARGS="-DTARVIK_SANITIZE=ON" scripts/build.sh build-asan
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
build_dir=${1:-build}
target=(${2:+--target "$2"})

extra=()
if [ -n "${CMAKE_ARGS:-}" ]; then
  read -r -a extra <<<"$CMAKE_ARGS"
fi

# A folder configured earlier with another generator cannot be reused by Ninja.
if [ -f "$build_dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build_dir/CMakeCache.txt"; then
  rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_WERROR=ON "${extra[@]}"
cmake --build "$build_dir" "${target[@]}"
