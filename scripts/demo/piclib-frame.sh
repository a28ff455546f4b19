# Shared by the craft-picture demos: sourced with $from and $out set, it copies
# the program, opens a copy of the graded piece under a window manager, draws a
# rectangle with the pen, boxes its lines with the craft picture tool and frames
# them with a right click (screenshots rectangle, boxed, frame).
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/graded-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "${BASH_SOURCE[0]}")/demo-lib.sh"
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 2
# The pen: a rectangle by a box over empty space (its size dialog answered with Return).
xdotool mousemove 900 300; sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove 1000 400; sleep 0.2
xdotool mousemove 1200 500; sleep 0.2
xdotool mouseup 1; sleep 1
xdotool key Return; sleep 0.8
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
shot rectangle
# The craft picture tool; a box over both lines from an empty spot.
click 20 641 1
xdotool mousemove 860 260; sleep 0.3
xdotool mousedown 1; sleep 0.3
xdotool mousemove 1000 400; sleep 0.3
xdotool mousemove 1250 540; sleep 0.3
xdotool mouseup 1; sleep 0.5
shot boxed
# A right click frames the group.
click 1300 650 3
xdotool mousemove 1050 400; sleep 0.5
shot frame
