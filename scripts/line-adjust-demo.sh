#!/usr/bin/env bash
# Cuts and joins a line in the real program under a virtual X display, then
# opens the line-adjust dialog on it: draws a line through three points with
# the intelligent pen, cuts it at its middle point with Shift+C and joins the
# halves again, chooses the line-adjust tool from the design bar's first group,
# clicks the line near its right end (the dialog shows the line's length in
# the base size), types a length 1 cm longer and answers OK, saves and quits;
# gtz-roundtrip reports what the file holds.
# Usage: scripts/line-adjust-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/line-adjust-demo}
. "$(dirname "$0")/demo-lib.sh"
draft_cut_join
# The design bar's first button, held, shows its group's row; the sixth
# button of the row is the line-adjust tool.
xdotool mousemove $((X + 20)) $((Y + 84)); sleep 0.2
xdotool mousedown 1; sleep 1.2; xdotool mouseup 1; sleep 0.5
shot group
click $((X + 195)) $((Y + 84)) 1
# The joined line clicked near its right end: that end moves.
click $((cx + 60)) $((cy - 100)) 1
sleep 1.5
shot dialog
# The length cell of the base size takes a length 1 cm longer; OK.
xdotool mousemove $((X + 185)) $((Y + 324)); sleep 0.2
xdotool click --repeat 2 1; sleep 0.5
xdotool key ctrl+a; xdotool type --delay 100 "1.8"; sleep 0.3
xdotool key Tab; sleep 0.5
shot typed
click $((X + 414)) $((Y + 557)) 1
sleep 1
shot after
demo_finish
