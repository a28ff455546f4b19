#!/usr/bin/env bash
# Takes in a dart in the real program under a virtual X display: draws a
# width line and a dart line from its middle down with the intelligent pen,
# types the width, boxes the width line with the right button and Shift held (the
# pen hands it to the take-in tool with the width), clicks the dart line
# (the cap preview follows the mouse, preview.png), clicks left of the dart
# to press it that way (folded.png) and finishes with a right click away
# from the lines (finished.png). Saves with Ctrl+S and quits; gtz-roundtrip
# reports what the file holds.
# Usage: scripts/demo/take-in-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/take-in-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# The width line through three points, then the dart line from its middle
# point 200 pixels down (three points each: the right click ends a line
# without the length dialog).
click $((cx - 300)) $((cy - 100)) 1
click $((cx)) $((cy - 100)) 1
click $((cx + 300)) $((cy - 100)) 1
click $((cx + 300)) $((cy - 100)) 3
click $((cx)) $((cy - 100)) 1
click $((cx)) $((cy)) 1
click $((cx)) $((cy + 100)) 1
click $((cx)) $((cy + 100)) 3
shot lines
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove $((cx - 200)) $((cy - 60)); sleep 0.3
# The file measures in centimetres: a 2 mm dart on a 12 mm line.
xdotool type --delay 120 0.2; sleep 0.3
# The right box with Shift over the width line alone.
xdotool keydown shift; sleep 0.2
xdotool mousemove $((cx - 220)) $((cy - 130)); sleep 0.2
xdotool mousedown 3; sleep 0.2
xdotool mousemove $((cx - 180)) $((cy - 100)); sleep 0.2
xdotool mousemove $((cx - 150)) $((cy - 70)); sleep 0.2
xdotool mouseup 3; sleep 0.3
xdotool keyup shift; sleep 0.5
shot handed-over
click $((cx)) $((cy + 20)) 1
xdotool mousemove $((cx - 60)) $((cy - 80)); sleep 0.5
shot preview
click $((cx - 60)) $((cy - 80)) 1
shot folded
click $((cx + 350)) $((cy + 250)) 3
shot finished
demo_finish
[ -z "$wm" ] || kill "$wm" 2>/dev/null || true
