#!/usr/bin/env bash
# Butt-joins a line onto another in the real program under a virtual X
# display: draws a bent line and a longer upright one with the intelligent
# pen, chooses the butt-join tool (key J), clicks the level line near its
# right end and the upright one near its lower end (the two ends meet and the
# level line turns to lie along the upright one), selects the level line,
# shows the moved preview and finishes with a right click; saves and quits,
# and gtz-roundtrip reports what the file holds (three design lines: copy
# mode keeps the original).
# Usage: scripts/demo/butt-join-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/butt-join-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# Each line of three points; a right click on the last ends it.
click $((cx - 300)) $((cy - 100)) 1
click $((cx - 200)) $((cy - 150)) 1
click $((cx - 100)) $((cy - 100)) 1
click $((cx - 100)) $((cy - 100)) 3
click $((cx + 100)) $((cy + 150)) 1
click $((cx + 150)) $((cy - 50)) 1
click $((cx + 100)) $((cy - 250)) 1
click $((cx + 100)) $((cy - 250)) 3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key j; sleep 0.5
click $((cx - 130)) $((cy - 118)) 1
shot first-line
click $((cx + 110)) $((cy + 110)) 1
click $((cx - 150)) $((cy - 137)) 1
xdotool mousemove $((cx + 300)) $((cy + 250)); sleep 0.5
shot preview
click $((cx + 300)) $((cy + 250)) 3
xdotool mousemove $((cx + 320)) $((cy + 260)); sleep 0.5
shot joined
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
