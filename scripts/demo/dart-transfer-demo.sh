#!/usr/bin/env bash
# Moves a shoulder dart to the side seam in the real program under a virtual X
# display: drafts a bodice with the intelligent pen (the dart's two legs, the
# outline from leg end to leg end, a new dart line from the apex to the side waist),
# boxes every line with the pen, Shift presses on the new dart line (the dart
# transfer takes over), goes on with a right click, clicks the closing leg and
# then the other leg; saves and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/dart-transfer-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/dart-transfer-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The apex sits 150 pixels below the shoulder; the legs end 40 pixels apart.
ax=$cx; ay=$((cy + 20))
# The outline from the closing leg's end round the bodice to the other leg's end.
click $((ax - 20)) $((ay - 150)) 1
click $((ax - 140)) $((ay - 150)) 1
click $((ax - 140)) $((ay + 180)) 1
click $((ax + 140)) $((ay + 180)) 1
click $((ax + 140)) $((ay - 150)) 1
click $((ax + 20)) $((ay - 150)) 1
click $((ax + 20)) $((ay - 150)) 3
# The closing leg and the other leg, each a line of its own from the apex.
click $ax $ay 1
click $((ax - 20)) $((ay - 150)) 1
click $((ax - 20)) $((ay - 150)) 3
click $ax $ay 1
click $((ax + 20)) $((ay - 150)) 1
click $((ax + 20)) $((ay - 150)) 3
# The new dart line from the apex to the outline's point at the side waist.
click $ax $ay 1
click $((ax + 140)) $((ay + 180)) 1
click $((ax + 140)) $((ay + 180)) 3
shot drafted
# Every line boxed with the pen.
xdotool mousemove $((ax - 220)) $((ay - 230)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((ax)) $((ay)); sleep 0.2
xdotool mousemove $((ax + 220)) $((ay + 250)); sleep 0.2
xdotool mouseup 1; sleep 0.5
shot boxed
# Shift pressed on the new dart line: the transfer takes the box as the lines that turn.
xdotool mousemove $((ax + 70)) $((ay + 90)); sleep 0.3
xdotool keydown shift; sleep 0.2
xdotool click 1; sleep 0.3
xdotool keyup shift; sleep 0.3
# On to the sides, then the closing leg and the other leg.
click $((ax + 300)) $((ay - 250)) 3
click $((ax - 10)) $((ay - 75)) 1
xdotool mousemove $((ax + 10)) $((ay - 75)); sleep 0.5
shot sides
click $((ax + 10)) $((ay - 75)) 1
shot transferred
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
