#!/usr/bin/env bash
# Box selections and typed offsets of the adjust tool in the real program
# under a virtual X display, on a copy of tests/fixtures/gtz/every-kind.gtz: a
# line of three points drawn with the pen below the pieces; the adjust tool
# (A) boxes its first two points with a left drag (boxed.png); Enter opens
# the offset dialog, 2 (centimetres, the file's unit) typed as X moves both points live (offset-dialog.png)
# and Return keeps the move (moved.png); saved, read back by gtz-roundtrip.
# Usage: scripts/demo/adjust-box-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/adjust-box-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/every-kind.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1.5
# A line of three points below the pieces; a right click ends it.
click 756 1008 1
click 945 1008 1
click 1134 1008 1
click 1134 1008 3
sleep 0.5
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
# The adjust tool: a left drag from empty space over the first two points.
xdotool key a; sleep 0.5
xdotool mousemove 700 960; sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove 850 1000; sleep 0.2
xdotool mousemove 1000 1050; sleep 0.3
xdotool mouseup 1; sleep 0.5
xdotool mousemove 1000 1100; sleep 0.5
shot boxed
# Enter over empty space: the offset dialog for the boxed points.
xdotool key Return; sleep 1.5
xdotool key ctrl+a; sleep 0.2
xdotool type --delay 100 2; sleep 1
shot offset-dialog
xdotool key Return; sleep 0.8
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove 1000 1100; sleep 0.5
shot moved
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
