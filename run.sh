#!/usr/bin/env bash
# Set-up, Release build, start the design program (with the file when given).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
BUILD_DIR=${VL_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVL_BUILD_TESTS=OFF -DVL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target vl-gtz
args=()
if [ $# -gt 0 ]; then args+=("$(realpath "$1")"); fi
exec "$BUILD_DIR/bin/vl-gtz" "${args[@]}"
