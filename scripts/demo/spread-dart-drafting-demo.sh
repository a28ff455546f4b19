#!/usr/bin/env bash
# Inserts V-darts along a drafted sleeve cap in the real program under a
# virtual X display: opens a copy of tests/fixtures/gtz/sleeve-cap-drafting.gtz
# (a cap of three drafting lines and two spread lines from below), chooses
# the insert-darts-and-pleats tool (the third tool of the design bar's tenth
# group), clicks the cap's first point and the last line's end: the whole
# path along the three lines is traced (traced.png); a click beside it and a
# right click go on to the spread lines, both clicked (lines.png); a right
# click opens the at-lines dialog; 1 (cm) typed shows the preview
# (preview.png); Return writes the darts into the drafting (result.png).
# Saves with Ctrl+S and quits; gtz-roundtrip reports the lines.
# Usage: scripts/demo/spread-dart-drafting-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/spread-dart-drafting-demo}
demo_file=tests/fixtures/gtz/sleeve-cap-drafting.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1.5
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
shot opened
# The design bar's tenth group (a right click opens it), its third tool.
xdotool mousemove 20 364; sleep 1
xdotool click 3; sleep 1
click 90 364 1; sleep 0.5
# Root-window positions (the window at 0,0 filling the screen). The view shows model point (x, y) at (43 + (x + 6000) / 30, 57 + (y + 9000) / 30).
# The cap's first point, then the end of its last line: the path along all three.
click 243 357 1
xdotool mousemove 1243 357; sleep 0.5
shot tracing
click 1243 357 1
# Nothing to run on along the last line: back to tracing; a right click ends the cap.
click 743 980 1
click 743 980 3
# Both spread lines.
click 743 430 1
click 1076 470 1
xdotool mousemove 1000 900; sleep 0.5
shot lines
xdotool mousemove 900 800; sleep 0.3
xdotool click 3; sleep 1.5
shot dialog
xdotool key ctrl+a; xdotool type --delay 80 1; sleep 1
shot preview
xdotool key Return; sleep 1.5
xdotool mousemove 1000 900; sleep 0.5
shot result
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
