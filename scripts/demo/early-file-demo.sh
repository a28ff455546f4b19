#!/usr/bin/env bash
# Opens early design files (first word 0x55555555 or 0xAAAAAAAA before version
# 150) in the real program under a virtual X display: demo-lib.sh opens a copy
# of an empty design file; then File, Open of an early file of one node a point
# (version 121) and of one of every size's node (version 149), each a graded
# square piece with a grain line, which open as styles (screenshots: the piece
# waits in the piece list; its first row brings it into the work area); then of
# an early file that keeps no piece: a screenshot of its message (46175) and
# one after it, the style before it kept.
# Usage: scripts/demo/early-file-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/early-file-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
source "$(dirname "$0")/demo-lib.sh"
cp tests/fuzz/corpus-old/early-file-121 "$out/early-one.old"
cp tests/fuzz/corpus-old/early-file-extra-149 "$out/early-extra.old"
cp tests/fuzz/corpus-old/early-file-empty "$out/early-empty.old"
eval "$(xdotool getwindowgeometry --shell "$win")"
for f in early-one early-extra; do
  open_file "$f.old"
  shot "$f-open"
  click $((X + WIDTH - 40)) $((Y + ${LIST_TOP:-75} + 20)) 1
  sleep 1
  shot "$f-piece"
done
open_and_shoot early-empty early-empty.old
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
