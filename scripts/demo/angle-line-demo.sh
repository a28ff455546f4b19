#!/usr/bin/env bash
# Draws an angle line by keys and mouse in the real program under a virtual X
# display: opens a copy of an empty design file, draws one line with the
# intelligent pen, chooses the angle line (L), clicks the line as reference
# and its right end as start, types the angle 30 and Enter, the length 100
# (centimetres, the file's unit) and Enter, saves with Ctrl+S and quits; then
# gtz-roundtrip reports what the file holds (two design lines).
# Usage: scripts/demo/angle-line-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/angle-line-demo}
. "$(dirname "$0")/demo-lib.sh"
# One straight line of two points; a right click ends it, and the length
# and angle dialog it opens for a free second point is answered with Enter.
click $((cx - 300)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 3
xdotool key Return; sleep 0.5
xdotool key l; sleep 0.5
# The line as reference (away from its middle and quarters), its right end as start.
click $((cx - 100)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 1
# The cursor above and left of the start gives the side of the angle.
xdotool mousemove $((cx + 100)) $((cy - 200)); sleep 0.3
xdotool type --delay 100 30; sleep 0.3
xdotool key Return; sleep 0.5
xdotool type --delay 100 100; sleep 0.3
xdotool key Return; sleep 0.5
demo_finish
