#!/usr/bin/env bash
# Cuts and joins a line in the real program under a virtual X display: draws
# a line through three points with the intelligent pen, chooses the snipping
# tool with Shift+C, selects the line and cuts it at its middle point, then
# selects both halves and joins them again with a right click; saves, takes
# screenshots and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/snip-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/snip-demo}
. "$(dirname "$0")/demo-lib.sh"
# A line of three points; a right click ends it.
click $((cx - 300)) $((cy - 100)) 1
click $((cx - 100)) $((cy - 100)) 1
click $((cx + 100)) $((cy - 100)) 1
click $((cx + 100)) $((cy - 100)) 3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key shift+c; sleep 0.5
# Select the line between its points, then cut it at the middle point.
click $((cx - 200)) $((cy - 100)) 1
shot selected
click $((cx - 100)) $((cy - 100)) 1
shot cut
# Both halves selected, a right click joins them into the first.
click $((cx - 200)) $((cy - 100)) 1
click $((cx)) $((cy - 100)) 1
shot both
click $((cx)) $((cy - 100)) 3
shot joined
demo_finish
