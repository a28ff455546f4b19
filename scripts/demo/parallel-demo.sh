#!/usr/bin/env bash
# Draws a parallel by mouse in the real program under a virtual X display:
# opens a copy of an empty design file, draws one line with the intelligent
# pen, drags from that line (the pen hands the drag to the parallel tool),
# types the distance 0.5 (centimetres, the file's unit) and Enter, saves with
# Ctrl+S and quits; then gtz-roundtrip reports what the file holds (two
# design lines).
# Usage: scripts/demo/parallel-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/parallel-demo}
. "$(dirname "$0")/demo-lib.sh"
# One straight line of two points; a right click ends it, and the length
# and angle dialog it opens for a free second point is answered with Enter.
click $((cx - 300)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 3
xdotool key Return; sleep 0.5
# A drag from the line, away from its middle and its quarters (division
# points): the parallel tool takes it.
xdotool mousemove $((cx - 100)) $((cy - 100)); sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx - 100)) $((cy - 70)); sleep 0.2
xdotool mousemove $((cx - 100)) $((cy - 40)); sleep 0.2
xdotool mouseup 1; sleep 0.5
xdotool mousemove $((cx - 90)) $((cy - 30)); sleep 0.3
# The distance typed: one parallel on the cursor's side.
xdotool type --delay 100 0.5; sleep 0.3
xdotool key Return; sleep 0.5
demo_finish
