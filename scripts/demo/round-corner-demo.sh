#!/usr/bin/env bash
# Rounds a corner in the real program under a virtual X display: opens a copy
# of an empty design file, draws two lines that would meet at a corner with the pen,
# clicks the design bar's round-corner button, picks both lines, rests the
# cursor inside the corner (the Bézier preview follows it), clicks there,
# types where the corner starts into the smooth corner dialog and presses Enter; saves with Ctrl+S and quits;
# then gtz-roundtrip reports what the file holds (the two lines trimmed back
# to the corner's tangent points and the corner line between them).
# Usage: scripts/demo/round-corner-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/round-corner-demo}
. "$(dirname "$0")/demo-lib.sh"
# Two lines of two points that would meet at (cx + 30, cy + 100) if the
# second one went on; a right click ends each, and the length dialog of a
# two-point line is answered with Enter.
click $((cx - 300)) $((cy + 100)) 1
click $((cx)) $((cy + 100)) 1
click $((cx)) $((cy + 100)) 3
xdotool key Return; sleep 0.5
click $((cx + 30)) $((cy + 70)) 1
click $((cx + 30)) $((cy - 200)) 1
click $((cx + 30)) $((cy - 200)) 3
xdotool key Return; sleep 0.5
shot lines
# The fourth button of the design bar: the round corner.
click $((X + 20)) $((Y + 177)) 1
click $((cx - 150)) $((cy + 100)) 1
click $((cx + 30)) $((cy - 50)) 1
xdotool mousemove $((cx - 60)) $((cy + 40)); sleep 0.3
xdotool mousemove $((cx - 70)) $((cy + 20)); sleep 0.5
shot preview
# A click on no point of the lines opens the smooth corner dialog: the
# corner starts 4.5 mm from the corner on line 1, and line 2 follows (the
# lines are some 6 mm long at this zoom; a corner of a millimetre would lie
# within the key points' 0.1 mm of its chord and be made straight). OK.
click $((cx - 70)) $((cy + 20)) 1
sleep 1
xdotool key ctrl+a; sleep 0.2
xdotool type --delay 100 0.45; sleep 0.5
shot dialog
xdotool key Return; sleep 0.8
shot rounded
demo_finish
