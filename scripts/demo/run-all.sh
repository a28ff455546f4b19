#!/usr/bin/env bash
# Runs every demonstration (or the ones named) each under a virtual X display
# of the size its Usage line names, and prints one line per demo:
#   PASS name (seconds)   or   FAIL name (exit status, the log's path)
# then a count. Exits non-zero when one failed.
# Usage: scripts/demo/run-all.sh [BUILD_DIR [OUT_DIR [NAME...]]]
#   BUILD_DIR  default build/test: bin/vl-gtz, gtz-roundtrip, tablet-sim,
#              photo-synth and settings_ui_tests (a Release build with the tests
#              on: cmake --build DIR --target vl-gtz gtz-roundtrip tablet-sim
#              photo-synth settings_ui_tests)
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
for program in vl-gtz gtz-roundtrip tablet-sim photo-synth settings_ui_tests; do
  [ -x "$build/bin/$program" ] || echo "no $build/bin/$program: the demos that use it fail" >&2
done
demos=()
if [ $# -gt 0 ]; then
  for name in "$@"; do demos+=("scripts/demo/${name%-demo.sh}-demo.sh"); done
else
  demos=(scripts/demo/*-demo.sh)
fi

# A demo's own copy of the build's programs and files (the programs hard
# linked where the file system allows; the files a demo may write copied): a
# fresh data root, as on a fresh build, that no other demo writes into.
fresh_build() {
  local f
  mkdir -p "$1/bin"
  find "$build/bin" -maxdepth 1 -type f ! -name '*.lock' ! -name Restore.dat ! -name SpindrelLanguage.ini -print0 |
    while IFS= read -r -d '' f; do
      if [ -x "$f" ] && cp -l "$f" "$1/bin/" 2>/dev/null; then continue; fi
      cp "$f" "$1/bin/"
    done
}

# One demo: its screen size from its Usage line, a time limit, a log.
run_one() {
  local script=$1 name screen limit start status programs
  name=$(basename "$script" .sh)
  programs="$out/$name.build"
  rm -rf "$programs"
  fresh_build "$programs"
  screen=$(grep -o -m1 -- '-screen 0 [0-9]*x[0-9]*x[0-9]*' "$script" | awk '{print $3}')
  limit=600
  [ "$name" = menu-roads-demo ] && limit=1800
  start=$(date +%s)
  rm -rf "${out:?}/$name"
  timeout --kill-after=10 "$limit" xvfb-run -a ${screen:+-s "-screen 0 $screen"} \
    "$script" "$programs" "$out/$name" >"$out/$name.log" 2>&1
  status=$?
  rm -rf "$programs"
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
