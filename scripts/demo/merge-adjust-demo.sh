#!/usr/bin/env bash
# Merge adjust in the real program under a virtual X display: drafts a front
# neckline with its shoulder and centre-front line and a back neckline with
# its shoulder with the intelligent pen, then (key N) picks both necklines,
# both shoulders near the neck and lays the back onto the front along the
# shoulders (the options window at the view's top right, the back's home
# dotted); drags the front neckline's middle node, ends with a right click,
# saves and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/merge-adjust-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/merge-adjust-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# A line of three points; a right click ends it.
line() {
  for p in "$@"; do click ${p%,*} ${p#*,} 1; done
  local last=${!#}
  click ${last%,*} ${last#*,} 3
}
# Front: centre-front neck, neckline middle, side neck; the shoulder from the
# side neck; the centre-front line down from the neck (each of three points).
line $((cx - 300)),$((cy + 100)) $((cx - 240)),$((cy + 10)) $((cx - 180)),$((cy - 60))
line $((cx - 180)),$((cy - 60)) $((cx - 100)),$((cy - 80)) $((cx - 20)),$((cy - 100))
line $((cx - 300)),$((cy + 100)) $((cx - 300)),$((cy + 180)) $((cx - 300)),$((cy + 260))
# Back: side neck, neckline middle, centre-back neck; the shoulder from the side neck.
line $((cx + 250)),$((cy - 60)) $((cx + 320)),$((cy - 40)) $((cx + 400)),$((cy - 30))
line $((cx + 250)),$((cy - 60)) $((cx + 170)),$((cy - 80)) $((cx + 90)),$((cy - 100))
shot merge-adjust-b-drafted
# Saved once as drafted: gtz-roundtrip compares it with the adjusted file.
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+s; sleep 1.5
cp "$out/demo.gtz" "$out/drafted.gtz"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key n; sleep 0.5
# The two necklines, then the two shoulders near the neck.
click $((cx - 270)) $((cy + 55)) 1
click $((cx + 360)) $((cy - 35)) 1
click $((cx + 300)) $((cy + 250)) 3
click $((cx - 150)) $((cy - 68)) 1
click $((cx + 220)) $((cy - 68)) 1
click $((cx + 300)) $((cy + 250)) 3
sleep 1
xdotool mousemove $((cx + 300)) $((cy + 250)); sleep 0.5
shot merge-adjust-b-laid-out
# The front neckline's middle node dragged 40 pixels out, put down, and the adjustment ended.
xdotool mousemove $((cx - 240)) $((cy + 10)); sleep 0.3
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
xdotool mousemove $((cx - 220)) $((cy + 30)); sleep 0.2
xdotool mousemove $((cx - 200)) $((cy + 40)); sleep 0.3
shot merge-adjust-b-dragging
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
click $((cx + 300)) $((cy + 250)) 3
sleep 0.5
shot merge-adjust-b-written
demo_finish
"$build/bin/gtz-roundtrip" "$out/drafted.gtz" "$out/drafted-again.gtz" | grep -v '^peak' | head -2
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
