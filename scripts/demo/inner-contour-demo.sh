#!/usr/bin/env bash
# Makes an inner border in the real program under a virtual X display: opens
# a copy of tests/fixtures/gtz/graded-piece.gtz (a 50 by 30 mm piece turned 30
# degrees, three sizes), draws a rectangle inside the piece with the
# rectangle tool (a closed assistant line of the piece; its size dialog
# answered with Return), chooses the inner contour tool from the scissors
# button's group on the design bar, clicks inside the piece and boxes the
# rectangle: the contour shows filled (contour.png); a right click inside
# makes it the piece's inner border (inner.png); saves with Ctrl+S and quits;
# gtz-roundtrip reports the inner border. The program runs from a copy in
# OUT_DIR/program, so that no earlier run's view settings apply.
# Usage: scripts/demo/inner-contour-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/inner-contour-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/graded-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The window over the whole screen: the bars show all their buttons.
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1
# The rectangle tool; a box inside the piece, its size dialog answered with Return.
click 20 146 1
xdotool mousemove 380 330; sleep 0.2; xdotool mousedown 1; sleep 0.2
xdotool mousemove 430 370; sleep 0.2; xdotool mousemove 480 420; sleep 0.2; xdotool mouseup 1; sleep 1
xdotool key Return; sleep 0.8
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
# The scissors button's group opens on a right click; its second tool is the inner contour tool.
xdotool mousemove 20 581; sleep 0.3; xdotool click 3; sleep 1
click 56 581 1
# A click inside the piece chooses it; a box round the rectangle picks its lines.
click 250 470 1
xdotool mousemove 360 310; sleep 0.2; xdotool mousedown 1; sleep 0.2
xdotool mousemove 450 380; sleep 0.2; xdotool mousemove 515 440; sleep 0.2; xdotool mouseup 1; sleep 1
xdotool mousemove 700 700; sleep 0.5
shot contour
click 430 360 3
sleep 1
xdotool mousemove 700 700; sleep 0.5
shot inner
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
