#!/usr/bin/env bash
# Draws a three-point arc in the real program under a virtual X display:
# opens a copy of an empty design file, holds the design bar's round-corner
# button until its group pops up, clicks the three-point arc there, clicks
# three points of the arc, saves with Ctrl+S and quits; then gtz-roundtrip
# reports what the file holds (one design line on three points).
# Usage: scripts/demo/three-point-arc-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/three-point-arc-demo}
. "$(dirname "$0")/demo-lib.sh"
# The fourth button of the design bar; held, it shows its group's row.
xdotool mousemove $((X + 20)) $((Y + 177)); sleep 0.2
xdotool mousedown 1; sleep 1.2; xdotool mouseup 1; sleep 0.5
shot group
# The second button of the row is the three-point arc.
click $((X + 55)) $((Y + 177)) 1
click $((cx - 250)) $((cy + 70)) 1
click $((cx)) $((cy - 130)) 1
click $((cx + 250)) $((cy + 70)) 1
demo_finish
