#!/usr/bin/env bash
# Copies a line with the move and copy tool in the real program under a
# virtual X display: draws a line with the intelligent pen, chooses the tool
# (key G), boxes the line, ends the selection with a right click, takes the
# line's first point as the start, shows the preview (also flipped by a right
# click), opens the offset dialog with Enter and confirms it; saves and quits,
# and gtz-roundtrip reports what the file holds (two design lines).
# Usage: scripts/demo/move-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/move-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
click $((cx - 300)) $((cy - 100)) 1
click $((cx - 200)) $((cy - 150)) 1
click $((cx - 100)) $((cy - 100)) 1
click $((cx - 100)) $((cy - 100)) 3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key g; sleep 0.5
# A box round the line selects it.
xdotool mousemove $((cx - 350)) $((cy - 200)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx - 200)) $((cy - 120)); sleep 0.2
xdotool mousemove $((cx - 50)) $((cy - 60)); sleep 0.3
xdotool mouseup 1; sleep 0.5
shot selected
click $((cx + 200)) $((cy + 150)) 3
click $((cx - 300)) $((cy - 100)) 1
xdotool mousemove $((cx + 50)) $((cy + 60)); sleep 0.5
shot preview
click $((cx + 50)) $((cy + 60)) 3
xdotool mousemove $((cx + 60)) $((cy + 60)); sleep 0.5
shot flipped
click $((cx + 60)) $((cy + 60)) 3
click $((cx + 60)) $((cy + 60)) 3
click $((cx + 60)) $((cy + 60)) 3
xdotool mousemove $((cx + 50)) $((cy + 60)); sleep 0.3
xdotool key Return; sleep 1
shot offset-dialog
xdotool key Return; sleep 0.8
shot copied
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
