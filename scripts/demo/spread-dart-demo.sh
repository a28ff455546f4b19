#!/usr/bin/env bash
# Inserts V-darts along a sleeve cap in the real program under a virtual X
# display: opens a copy of tests/fixtures/gtz/sleeve-cap-piece.gtz (a sleeve in
# three sizes turned half round, its cap a spline, an arc and a straight run,
# two 60 mm assistant lines stopping short of the arc), chooses the insert-
# darts-and-pleats tool (the third tool of the design bar's tenth group: a
# right click on the group opens it), clicks the cap's two end points and
# both lines (lines.png) and right-clicks: the at-lines dialog opens beside
# the cursor; 1 (cm, the file's unit) typed as the even amount shows the
# preview (preview.png); Return builds the darts (result.png). Saves with
# Ctrl+S and quits; gtz-roundtrip reports two darts.
# Usage: scripts/demo/spread-dart-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/spread-dart-demo}
demo_file=tests/fixtures/gtz/sleeve-cap-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1.5
# Where the window's inside really is on the screen.
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
shot opened
# The design bar's tenth group (a right click opens it), its third tool.
xdotool mousemove $((X + 19)) $((Y + 344)); sleep 1
xdotool click 3; sleep 1
click $((X + 89)) $((Y + 344)) 1; sleep 0.5
# The cap from its first end point (right) to its last (left), then both lines.
click $((X + 812)) $((Y + 259)) 1
click $((X + 144)) $((Y + 259)) 1
click $((X + 422)) $((Y + 260)) 1
click $((X + 533)) $((Y + 260)) 1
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
