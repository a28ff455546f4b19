#!/usr/bin/env bash
# Set-up, Release build of the three deliverables, then start the design program
# (with the file when given) or, with --spindrel, the plot-queue program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
BUILD_DIR=${VL_RUN_BUILD_DIR:-build/release}
JOBS=${VL_JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVL_UNITY=ON -DVL_BUILD_TESTS=OFF -DVL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target vl-gtz spindrel VarnolithAM tnapi
program=vl-gtz
if [ "${1:-}" = "--spindrel" ]; then
  program=spindrel
  shift
fi
args=()
for arg in "$@"; do args+=("$(realpath "$arg")"); done
exec "$BUILD_DIR/bin/$program" "${args[@]}"
