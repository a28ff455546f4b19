#!/usr/bin/env bash
# The assistant-line point grading and arc grading windows in the real
# program under a virtual X display (window 1560x1150 at 0,0, openbox).
# 1. tests/fixtures/gtz/free-line-end-piece.gtz: a 50 x 30 mm piece of three
#    sizes whose assistant line stops 0.5 mm short of the right side (a
#    grading end). The assistant-line point grading tool (the grading bar's
#    overflow, third in its first column) marks the end under the cursor
#    (free-end-hover.png); a double click puts it on the border in every
#    size and opens the window at the view's top right with the distances
#    from the corner above (free-end-opened.png); 1 (cm) typed for S2 and
#    "应用" move S2's end along its border (free-end-applied.png); saved and
#    read back by gtz-roundtrip.
# 2. tests/fixtures/gtz/pleat-arc-piece.gtz: the arc grading tool (the overflow,
#    third in its second column) and a click on the arc open its window with
#    radius, angle and arc length per size (arc-opened.png); 60 (cm) typed
#    as S2's radius and "应用" (arc-applied.png).
# Usage: scripts/demo/assist-grade-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/assist-grade-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
lib="$(dirname "$0")/demo-lib.sh"
# The overflow of the grading bar, then a tool in it.
grading_tool() {
  click 20 1115 1; sleep 0.8
  click "$1" 1095 1; sleep 0.8
}
# A cell of the window's grid typed and taken.
type_cell() {
  click "$1" "$2" 1; sleep 0.5
  xdotool key ctrl+a; xdotool type --delay 100 "$3"; sleep 0.3
  xdotool key Return; sleep 0.5
}

demo_file=tests/fixtures/gtz/free-line-end-piece.gtz
. "$lib"
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1.5
grading_tool 20
xdotool mousemove 640 510; sleep 0.3
xdotool mousemove 647 513; sleep 0.5
shot free-end-hover
xdotool click --repeat 2 --delay 80 1; sleep 1.5
xdotool mousemove 900 700; sleep 0.5
shot free-end-opened
type_cell 1083 152 1
click 1336 315 1; sleep 1
xdotool mousemove 900 700; sleep 0.5
shot free-end-applied
demo_finish

demo_file=tests/fixtures/gtz/pleat-arc-piece.gtz
. "$lib"
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1.5
grading_tool 57
xdotool mousemove 630 236; sleep 0.3
xdotool mousemove 643 241; sleep 0.5
xdotool click 1; sleep 1.5
xdotool mousemove 900 800; sleep 0.5
shot arc-opened
type_cell 1116 152 60
click 1396 176 1; sleep 1
xdotool mousemove 900 800; sleep 0.5
shot arc-applied
demo_finish
[ -n "$wm" ] && kill "$wm" 2>/dev/null || true
