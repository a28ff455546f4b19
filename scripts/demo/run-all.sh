#!/usr/bin/env bash
# Runs every demonstration (or the ones named) each under a virtual X display
# of the size its Usage line names, and prints one line per demo:
#   PASS name (seconds)   or   FAIL name (exit status, the log's path)
# then a count. Exits non-zero when one failed.
# Usage: scripts/demo/run-all.sh [BUILD_DIR [OUT_DIR [NAME...]]]
#   BUILD_DIR  default build/test: bin/vl-gtz and bin/gtz-roundtrip (a Release
#              build with the tests on: cmake --build DIR --target vl-gtz gtz-roundtrip)
#   OUT_DIR    default /tmp/demos: one folder and one log per demo
#   NAME       a demo's name without "-demo.sh" (all when none is named)
#   DEMO_JOBS  demos run at once (default 1: they wait on the clock)
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/test}")
out=$(realpath -m "${2:-/tmp/demos}")
shift 2 2>/dev/null || shift $#
jobs=${DEMO_JOBS:-1}
mkdir -p "$out"
if [ ! -x "$build/bin/vl-gtz" ] || [ ! -x "$build/bin/gtz-roundtrip" ]; then
  echo "no $build/bin/vl-gtz or gtz-roundtrip" >&2
  exit 2
fi
demos=()
if [ $# -gt 0 ]; then
  for name in "$@"; do demos+=("scripts/demo/${name%-demo.sh}-demo.sh"); done
else
  demos=(scripts/demo/*-demo.sh)
fi

# One demo: its screen size from its Usage line, a time limit, a log.
run_one() {
  local script=$1 name screen limit start status
  name=$(basename "$script" .sh)
  screen=$(grep -o -m1 -- '-screen 0 [0-9]*x[0-9]*x[0-9]*' "$script" | awk '{print $3}')
  limit=600
  [ "$name" = menu-roads-demo ] && limit=1800
  start=$(date +%s)
  rm -rf "${out:?}/$name"
  timeout --kill-after=10 "$limit" xvfb-run -a ${screen:+-s "-screen 0 $screen"} \
    "$script" "$build" "$out/$name" >"$out/$name.log" 2>&1
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "PASS $name ($(( $(date +%s) - start )) s)"
  else
    echo "FAIL $name (exit $status, $out/$name.log)"
  fi
}

results="$out/results.txt"
: >"$results"
running=0
for script in "${demos[@]}"; do
  if [ ! -f "$script" ]; then
    echo "FAIL $(basename "$script" .sh) (no such demo)" | tee -a "$results"
    continue
  fi
  run_one "$script" | tee -a "$results" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
passed=$(grep -c '^PASS' "$results")
failed=$(grep -c '^FAIL' "$results")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
