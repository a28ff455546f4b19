#!/usr/bin/env bash
# Drafts by mouse in the real program under a virtual X display: opens a copy
# of an empty design file from the command line, draws two lines with the
# intelligent pen and a rectangle with a box drag (its size dialog answered
# with Enter), saves with Ctrl+S, takes a screenshot and quits; then
# gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/drafting-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/drafting-demo}
. "$(dirname "$0")/demo-lib.sh"
# Two lines of three and two points; a right click ends each.
click $((cx - 300)) $((cy - 150)) 1
click $((cx - 100)) $((cy - 200)) 1
click $((cx - 100)) $((cy - 50)) 1
click $((cx - 100)) $((cy - 50)) 3
click $((cx - 300)) $((cy + 50)) 1
click $((cx - 150)) $((cy + 120)) 1
click $((cx + 40)) $((cy + 60)) 1
click $((cx + 40)) $((cy + 60)) 3
# A box over empty space: a rectangle from the press to the release.
xdotool mousemove $((cx + 100)) $((cy - 150)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx + 200)) $((cy - 100)); sleep 0.2
xdotool mousemove $((cx + 300)) $((cy + 100)); sleep 0.2
xdotool mouseup 1; sleep 1
[ -n "${DEMO_DEBUG:-}" ] && python3 "$(dirname "$0")/xgrab.py" "$out/dialog.png"
# The size dialog shows the dragged size: OK.
xdotool key Return; sleep 0.5
demo_finish
