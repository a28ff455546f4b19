#!/usr/bin/env bash
# Spreads a graded piece with the cut-apart tool in the real program under a
# virtual X display: opens a copy of tests/fixtures/gtz/graded-piece.gtz (a
# rectangle in three sizes, turned 30 degrees), chooses the cut-apart tool
# (the design bar's thirteenth button), clicks the lower long edge (the one
# that keeps its length) and the upper one (the one that stretches), and
# right-clicks near the left short edge (the fixed side): the spread dialog
# opens on 5 even cut lines; 1 (cm, the file's unit: 10 mm) typed as the
# average and Return. Saves and quits; gtz-roundtrip reports the border.
# Usage: scripts/demo/cut-apart-piece-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/cut-apart-piece-demo}
demo_file=tests/fixtures/gtz/graded-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
shot opened
# The cut-apart tool's button on the design bar.
click $((X + ${TOOL_X:-20})) $((Y + ${TOOL_Y:-436})) 1
# The lower long edge keeps its length, the upper one stretches.
click $((X + ${FIXED_X:-359})) $((Y + ${FIXED_Y:-501})) 1
click $((X + ${STRETCH_X:-508})) $((Y + ${STRETCH_Y:-242})) 1
xdotool mousemove $((X + 700)) $((Y + 700)); sleep 0.5
shot picked
# The fixed side: a right click near the left short edge opens the dialog.
xdotool mousemove $((X + ${SIDE_X:-238})) $((Y + ${SIDE_Y:-260})); sleep 0.3
xdotool click 3; sleep 1.5
shot dialog
xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 1; sleep 1
shot preview
xdotool key Return; sleep 1
xdotool mousemove $((X + 900)) $((Y + 700)); sleep 0.5
shot spread
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
