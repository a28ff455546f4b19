#!/usr/bin/env bash
# Spreads drafting lines with the cut-apart tool in the real program under a
# virtual X display: zooms out, draws a rectangle by a box drag, chooses the
# cut-apart tool (the design bar's thirteenth button), clicks the left side
# (operated), a right click, the bottom (non-stretching) and the top
# (stretching) line, and a right click near the left (the fixed side): the
# spread dialog opens on 5 even cut lines;
# 1 (cm, the file's unit: 10 mm) typed as the average and Return. Saves and
# quits; gtz-roundtrip reports the rebuilt lines the file holds.
# Usage: scripts/demo/cut-apart-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/cut-apart-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# Zoomed out (the wheel with Space held) so that the lines are some cm long.
# (with the cut-apart tool current, which leaves Space to the view), then
# the pen again (F).
click $((X + ${TOOL_X:-20})) $((Y + ${TOOL_Y:-436})) 1
xdotool mousemove $cx $cy; sleep 0.2
xdotool keydown space; sleep 0.3
for _ in $(seq 1 ${ZOOM_STEPS:-9}); do xdotool click ${ZOOM_BUTTON:-4}; sleep 0.4; done
xdotool keyup space; sleep 1
xdotool key f; sleep 0.5
# A rectangle by a box over empty space, its size dialog answered with Enter:
# its bottom is the non-stretching line, its top the stretching line.
xdotool mousemove $((cx - 300)) $((cy - 150)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $cx $cy; sleep 0.2
xdotool mousemove $((cx + 300)) $((cy + 150)); sleep 0.2
xdotool mouseup 1; sleep 1
xdotool key Return; sleep 0.5
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
shot drafted
# The cut-apart tool's button on the design bar; the left side operated.
click $((X + ${TOOL_X:-20})) $((Y + ${TOOL_Y:-436})) 1
click $((cx - 300)) $((cy + 40)) 1
click $((cx - 300)) $((cy + 40)) 3
click $((cx + 40)) $((cy + 150)) 1
click $((cx + 40)) $((cy - 150)) 1
xdotool mousemove $((cx + 40)) $((cy + 60)); sleep 0.5
shot picked
# The fixed side: a right click near the left ends opens the spread dialog.
xdotool mousemove $((cx - 280)) $((cy + 100)); sleep 0.3
xdotool click 3; sleep 1.5
shot dialog
xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 1; sleep 1
shot preview
xdotool key Return; sleep 1
shot spread
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
