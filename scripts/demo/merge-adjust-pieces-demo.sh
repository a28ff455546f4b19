#!/usr/bin/env bash
# Merge adjust on piece borders in the real program under a virtual X
# display: opens a front and a back piece (the back turned 30 degrees; written
# by merge_adjust_tests' writer MergeAdjustPieceTest.WriteDemoFile), presses N,
# clicks both necklines, both shoulders near the neck and lays the back onto
# the front along the shoulders (the options window at the view's top right,
# the back's home dotted); drags the front neckline's middle node, ends with a
# right click, saves and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/merge-adjust-pieces-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/merge-adjust-pieces-demo}
demo_file=tests/fixtures/gtz/merge-adjust-pieces.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The view's top left below the bars; the file shows 80 model units a pixel.
vx=$((X + 42)); vy=$((Y + 36))
at() { echo $((vx + $1 / 80)) $((vy + $2 / 80)); }
shot merge-adjust-b-pieces
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key n; sleep 0.5
# The front neckline, the back one (where the turned piece shows it), right
# click; the front shoulder near the neck, the back one, right click.
click $(at 5000 6000) 1
click $(at 33714 3567) 1
click $(at 60000 40000) 3
click $(at 10000 667) 1
click $(at 42124 9000) 1
click $(at 60000 40000) 3
sleep 1
shot merge-adjust-b-pieces-laid-out
# The front neckline's middle node dragged 30 pixels, put down, the adjustment ended.
read -r fx fy < <(at 5000 6000)
xdotool mousemove "$fx" "$fy"; sleep 0.3
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
xdotool mousemove $((fx + 15)) $((fy + 15)); sleep 0.2
xdotool mousemove $((fx + 30)) $((fy + 30)); sleep 0.3
shot merge-adjust-b-pieces-dragging
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
click $(at 60000 40000) 3
sleep 0.5
shot merge-adjust-b-pieces-written
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
