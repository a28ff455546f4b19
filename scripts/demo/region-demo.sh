#!/usr/bin/env bash
# The region scissors and the copy-grade-values panel in the real program
# under a virtual X display: two touching rectangles drawn by box drags (their
# size dialogs answered with Enter), W for the scissors, a Shift click inside
# the first and a click inside the second (their union shows filled:
# regions.png), a right click cuts one piece (cut.png); then the grading bar's
# copy-grade-values button and a move over the view show the panel beside it
# (panel.png). Saves with Ctrl+S; gtz-roundtrip reports the one piece.
# Usage: scripts/demo/region-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a with a window manager; the buttons' places are those
#   of the default bar layout at 1600 x 1200)
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/region-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$out/program/bin/"
cp "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/" 2>/dev/null || true
cp "$from/bin/Splash.png" "$out/program/bin/" 2>/dev/null || true
build="$out/program"
. "$(dirname "$0")/demo-lib.sh"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
rect() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)); sleep 0.2
  xdotool mousemove "$3" "$4"; sleep 0.2
  xdotool mouseup 1; rectangle_dialog_opened
  xdotool key Return; rectangle_dialog_closed
  xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
}
rect $((cx - 300)) $((cy - 120)) $((cx)) $((cy + 120))
# The second with the rectangle tool (the design bar's third button): its
# first corner clicked on the first rectangle's top right corner, the second
# free (the size dialog answered with Enter), so that they share a side.
click $((X + 20)) $((Y + 126)) 1; sleep 0.5
click $((cx)) $((cy - 120)) 1
click $((cx + 300)) $((cy + 120)) 1; rectangle_dialog_opened
xdotool key Return; rectangle_dialog_closed
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
shot rectangles
xdotool key w; sleep 0.5
xdotool mousemove $((cx - 150)) $((cy)); sleep 0.3
xdotool keydown shift; sleep 0.2; xdotool click 1; sleep 0.2; xdotool keyup shift; sleep 0.5
click $((cx + 150)) $((cy)) 1
xdotool mousemove $((cx + 150)) $((cy + 60)); sleep 0.5
shot regions
click $((cx + 150)) $((cy)) 3
sleep 0.8
shot cut
# The grading bar's fly-out (the bar does not fit the window) holds the
# copy-grade-values button; a move over the view shows its panel.
click $((X + 20)) $((Y + 669)) 1; sleep 1
shot flyout
click $((X + 93)) $((Y + 583)) 1; sleep 0.5
xdotool mousemove $((cx + 100)) $((cy + 100)); sleep 0.3
xdotool mousemove $((cx + 120)) $((cy + 110)); sleep 1
shot panel
demo_finish
