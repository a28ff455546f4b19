#!/usr/bin/env bash
# Reshapes a piece border with the adjust tool in the real program under a
# virtual X display, on a copy of the every-kind design file: turns the chord
# heights on (Ctrl+H), chooses the adjust tool (key A), clicks the bottom side
# of the second piece (the border tool takes the segment), clicks it again to
# insert a point and drag it, carries it down with the chord guides shown and
# drops it; saves and quits, gtz-roundtrip reports what the file holds, and the
# saved file is opened again for a last screenshot.
# Usage: scripts/demo/adjust-border-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/adjust-border-demo}
demo_file=tests/fixtures/gtz/every-kind.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The second piece's bottom side, as the file opens in a 1024 x 720 window.
bx=$((X + 501)); by=$((Y + 297))
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+h; sleep 0.3
xdotool key a; sleep 0.5
click "$bx" "$by" 1
xdotool mousemove "$bx" "$by"; sleep 0.5
shot border-held
# A click on the side inserts a point there and drags it.
click "$bx" "$by" 1
xdotool mousemove $((bx + 3)) $((by + 30)); sleep 0.2
xdotool mousemove $((bx + 4)) $((by + 60)); sleep 0.5
shot border-dragging
click $((bx + 4)) $((by + 60)) 1
shot border-dropped
xdotool key Escape; sleep 0.3
demo_finish
# Opened again: the side keeps its new shape.
demo_open "$out/demo.gtz" "$out/reopened.log"
sleep 1
shot reopened
demo_quit
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
