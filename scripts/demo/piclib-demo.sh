#!/usr/bin/env bash
# The craft picture tool in the real program under a virtual X display: on a
# copy of tests/fixtures/gtz/graded-piece.gtz the pen boxes a rectangle of four
# lines in the drafting area (rectangle.png); the craft picture tool boxes the
# four lines (boxed.png), a right click frames them (frame.png), the right
# edge is dragged out and back with the pointer held on it (edge.png), the frame's
# lower right corner is dragged round by 30 degrees (corner.png, turning.png),
# Edit > Save to the picture library writes OUT_DIR/group.tlb through the save
# dialog (save-dialog.png), and a click away from the frame finishes
# (finished.png); saved with Ctrl+S, gtz-roundtrip reports the turned lines.
# Usage: scripts/demo/piclib-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/piclib-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
. "$(dirname "$0")/piclib-frame.sh"
# The right edge dragged out with the pointer below where it took the edge:
# the pointer is put back on the edge at that height (edge.png; where it
# stands in pointer-held.txt); the edge goes back and is dropped.
xdotool mousemove 1199 400; sleep 0.3
xdotool click 1; sleep 0.3
xdotool mousemove 1260 440; sleep 0.8
xdotool getmouselocation >"$out/pointer-held.txt"
shot edge
xdotool mousemove 1199 400; sleep 0.5
xdotool click 1; sleep 0.3
# The frame's lower right corner dragged round to turn it.
xdotool mousemove 1195 495; sleep 0.5
xdotool mousemove 1199 499; sleep 0.5
shot corner
xdotool click 1; sleep 0.3
xdotool mousemove 1180 540; sleep 0.3
xdotool mousemove 1140 580; sleep 0.5
shot turning
xdotool click 1; sleep 0.3
# The library saved through File > Save to the picture library.
xdotool key alt+e; sleep 0.5
shot edit-menu
xdotool key b; sleep 0.3; xdotool key Return; sleep 1.5
shot save-dialog
xdotool type --delay 50 "$out/group.tlb"; sleep 0.3; xdotool key Return; sleep 1
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
# A click away from the frame finishes.
click 1400 800 1
sleep 0.5
shot finished
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
