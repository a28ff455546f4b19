#!/usr/bin/env bash
# Reshapes a line with the adjust tool in the real program under a virtual X
# display: draws a line through three points with the intelligent pen, chooses
# the adjust tool (key A), clicks the line between its nodes, presses its middle
# node, carries it down and drops it; saves and quits, and gtz-roundtrip
# reports what the file holds.
# Usage: scripts/demo/adjust-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/adjust-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
click $((cx - 300)) $((cy - 100)) 1
click $((cx - 100)) $((cy - 100)) 1
click $((cx + 100)) $((cy - 100)) 1
click $((cx + 100)) $((cy - 100)) 3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key a; sleep 0.5
# The line between its nodes: the point and line tool takes it.
click $((cx - 200)) $((cy - 100)) 1
xdotool mousemove $((cx - 100)) $((cy - 100)); sleep 0.5
shot hover
# The middle node pressed, carried 120 pixels down and dropped.
click $((cx - 100)) $((cy - 100)) 1
xdotool mousemove $((cx - 100)) $((cy - 40)); sleep 0.2
xdotool mousemove $((cx - 100)) $((cy + 20)); sleep 0.5
shot dragging
click $((cx - 100)) $((cy + 20)) 1
shot dropped
xdotool key Escape; sleep 0.3
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
