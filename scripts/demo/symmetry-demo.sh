#!/usr/bin/env bash
# Mirrors a drafted neckline half about a drawn centre line in the real
# program under a virtual X display: draws the centre line and the half with
# the intelligent pen, chooses the symmetric adjustment (M), switches it to
# symmetric copy (Shift), takes the axis by a click on the centre line near its
# lower end, chooses the half and confirms with a right click, drags the
# half's middle node (shot while dragging: axis, image and chosen line), drops
# it, finishes with a right click (the mirrored copy is left), saves and quits;
# gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/symmetry-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/symmetry-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The centre line, top to bottom through a middle point; a right click ends it.
click $((cx)) $((cy - 220)) 1
click $((cx)) $((cy - 20)) 1
click $((cx)) $((cy + 180)) 1
click $((cx)) $((cy + 180)) 3
# The neckline half: from the shoulder down to the centre line.
click $((cx + 240)) $((cy - 200)) 1
click $((cx + 150)) $((cy - 80)) 1
click $((cx + 60)) $((cy - 30)) 1
click $((cx + 60)) $((cy - 30)) 3
shot drafted
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key m; sleep 0.5
xdotool key shift; sleep 0.5
# The axis: a click on the centre line near its lower end.
click $((cx)) $((cy + 120)) 1
# The half chosen, the choice confirmed.
click $((cx + 195)) $((cy - 140)) 1
click $((cx + 350)) $((cy + 220)) 3
# The middle node taken and dragged.
click $((cx + 150)) $((cy - 80)) 1
xdotool mousemove $((cx + 170)) $((cy - 95)); sleep 0.3
xdotool mousemove $((cx + 185)) $((cy - 105)); sleep 0.5
shot dragging
click $((cx + 185)) $((cy - 105)) 1
# The right click finishes: the copy stays on the other side.
click $((cx + 350)) $((cy + 220)) 3
shot finished
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
