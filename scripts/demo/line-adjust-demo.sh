#!/usr/bin/env bash
# Cuts and joins a line in the real program under a virtual X display, then
# opens the line-adjust dialog on it: draws a line through three points with
# the intelligent pen, cuts it at its middle point with Shift+C and joins the
# halves again, chooses the line-adjust tool from the design bar's first group,
# clicks the line near its right end (the dialog shows the line's length in
# the base size), types a length 1 cm longer and answers OK, saves and quits;
# gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/line-adjust-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/line-adjust-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
draft_cut_join
# The client area's own corner (under a window manager the geometry above may
# count the frame): the design bar's first button, held, shows its group's
# row; the sixth button of the row is the line-adjust tool.
eval "$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print "left=" $NF} /Absolute upper-left Y/ {print "top=" $NF}')"
xdotool mousemove $((left + 20)) $((top + 84)); sleep 0.2
xdotool mousedown 1; sleep 1.2; xdotool mouseup 1; sleep 0.5
shot group
click $((left + 195)) $((top + 84)) 1
# The joined line clicked near its right end: that end moves.
click $((cx + 60)) $((cy - 100)) 1
sleep 1.5
shot dialog
# The length cell of the base size in the dialog's size grid takes a length
# 1 cm longer; OK.
xdotool mousemove $((cx - 285)) $((cy - 36)); sleep 0.2
xdotool click 1; sleep 0.5
xdotool key ctrl+a; xdotool type --delay 100 "1.8"; sleep 0.3
xdotool key Tab; sleep 0.5
shot typed
click $((cx - 54)) $((cy + 251)) 1
sleep 1
shot after
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
