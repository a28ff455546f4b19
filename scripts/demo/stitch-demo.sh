#!/usr/bin/env bash
# Stitch lines and quilting by mouse in the real program under a virtual X
# display: cuts a rectangle piece as the piece demo does, chooses the stitch
# tool behind the piece tool bar's fly-out arrow, clicks a control point and
# confirms dialog 776 (stitch.png); chooses the quilting tool, clicks inside
# the piece, picks two corners as the reference line and confirms dialog 755
# with three lines 0.2 mm apart (quilt.png); saves with Ctrl+S and quits;
# gtz-roundtrip reports the stitch records and the quilting.
# Usage: scripts/demo/stitch-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/stitch-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$out/program/bin/" 2>/dev/null || true
build="$out/program"
. "$(dirname "$0")/demo-lib.sh"
box_rectangle
click $((cx + 50)) $((cy + 30)) 3
sleep 0.5
# The stitch tool: behind the piece tool bar's fly-out arrow, the first
# button of the panel's second row. The piece's corners lie 200 and 120
# pixels from the middle where the rectangle was boxed.
click $((X + 20)) $((Y + 629)) 1; sleep 1
click $((X + 20)) $((Y + 571)) 1; sleep 0.5
left=$((cx - 200)); top=$((cy - 120)); right=$((cx + 200)); bottom=$((cy + 120))
click $left $bottom 1; sleep 1.5
# Dialog 776 (the piece is 8 by 4.8 mm, the unit the centimetre): the
# lists first, then A 0.3 mm and B 0.4 mm (C follows B), a 1 mm zigzag; OK.
# A stitch length of 0 stitches the whole border.
xdotool key Tab Tab; xdotool type --delay 100 0.03
xdotool key Tab; xdotool type --delay 100 0.04
xdotool key Tab Tab Tab; xdotool type --delay 100 0.1
sleep 0.3
shot stitch-dialog
xdotool key Return; sleep 1
xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.5
shot stitch
# The quilting tool: the second tool of the stitch tool's group, whose
# popup a right click on its button opens beside it.
click $((X + 20)) $((Y + 629)) 1; sleep 1
click $((X + 20)) $((Y + 571)) 3; sleep 1
click $((X + 57)) $((Y + 571)) 1; sleep 0.5
# Inside the piece: its whole border; the top edge's corners give the
# direction of the bands.
click $((cx + 50)) $((cy + 30)) 1
click $left $top 1
click $right $top 1; sleep 1.5
# Dialog 755: one direction, three dashed lines with a zigzag; A 0.2 mm (B
# and the wave height follow), 0.8 mm between the bands, a 1 mm zigzag.
xdotool key Tab Tab Tab; xdotool type --delay 100 0.02
xdotool key Tab Tab; xdotool type --delay 100 0.08
xdotool key Tab; xdotool type --delay 100 0.1
sleep 0.3
shot quilt-dialog
${STITCH_DEMO_STOP:+exit 0}
xdotool key Return; sleep 1
xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.5
shot quilt
demo_finish
