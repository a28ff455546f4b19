#!/usr/bin/env bash
# Spreads drafting lines with the arc spread tool in the real program under a
# virtual X display (a copy of the program whose copied language files give
# the tool, which has no button or menu entry of its own, the key
# Ctrl+Shift+Q): a rectangle drawn by a box with the pen; the tool; its left
# side clicked as the region and a right click; the bottom line clicked near
# its left end (non-stretching, fixed there) and the top line near its left
# end (stretching): the length dialog opens; 0.6 (cm, the file's unit; the rectangle
# is 1.2 by 0.6 cm at the zoom the file opens with) typed
# as the change, the fan previewed, OK. Saves and quits; gtz-roundtrip
# reports the lines made again along the fan.
# Usage: scripts/demo/arc-spread-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/arc-spread-demo}
. "$(dirname "$0")/window-lib.sh"
copy_program_with_keys "$source_build" "Ctrl+Shift+Q = 24624"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key f; sleep 0.5
# A rectangle by a box over empty space, its size dialog answered with Enter.
xdotool mousemove $((cx - 300)) $((cy - 150)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $cx $cy; sleep 0.2
xdotool mousemove $((cx + 300)) $((cy + 150)); sleep 0.2
xdotool mouseup 1; sleep 1
xdotool key Return; sleep 0.5
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+shift+q; sleep 0.5
click $((cx - 300)) $cy 1
click $((cx - 300)) $cy 3
click $((cx - 240)) $((cy + 150)) 1
shot picked
click $((cx - 240)) $((cy - 150)) 1
sleep 1
shot dialog
xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 0.6; sleep 1
shot preview
xdotool key Return; sleep 1.5
shot spread
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
rm -rf "$build"
