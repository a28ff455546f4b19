#!/usr/bin/env bash
# The craft picture tool on a piece in the real program under a virtual X
# display: on a copy of tests/fixtures/gtz/pleat-piece.gtz (a graded piece turned
# about 30 degrees with two assistant lines) the tool picks both lines
# (picked.png), a right click frames them (frame.png), the frame's corner at
# the second line's end is dragged round (turning.png), Shift switches to a
# component (shift.png), Edit > Save to the picture library writes
# OUT_DIR/piece.tlb, and a click away from the frame finishes (finished.png):
# the two lines become one craft picture, which gtz-roundtrip reports.
# Usage: scripts/demo/piclib-piece-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/piclib-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/pleat-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 2
# The craft picture tool; a click on each assistant line.
click 20 641 1
click 405 539 1
click 501 595 1
xdotool mousemove 560 420; sleep 0.5
shot picked
# A right click frames them.
click 380 380 3
xdotool mousemove 560 420; sleep 0.5
shot frame
# The frame's corner at the second line's lower end dragged round.
xdotool mousemove 337 881; sleep 0.5
xdotool mousemove 335 883; sleep 0.5
xdotool click 1; sleep 0.3
xdotool mousemove 257 841; sleep 0.3
xdotool mousemove 193 782; sleep 0.5
shot turning
xdotool click 1; sleep 0.3
# Shift: the group will become a component.
xdotool key shift; sleep 0.3
xdotool mousemove 700 300; sleep 0.5
shot shift
# The library saved through Edit > Save to the picture library.
xdotool key alt+e; sleep 0.5
xdotool key b; sleep 0.3; xdotool key Return; sleep 1.5
xdotool type --delay 50 "$out/piece.tlb"; sleep 0.3; xdotool key Return; sleep 1
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
# A click away from the frame finishes.
click 1300 300 1
sleep 0.5
shot finished
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
