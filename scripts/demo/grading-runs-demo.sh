#!/usr/bin/env bash
# Runs, proportional adjustment and parallel grading in the real program
# under a virtual X display, on a copy of tests/fixtures/gtz/every-kind.gtz: a
# line of three points drawn with the pen below the pieces; the adjust tool
# (A) pressed on its first point and released on its last chooses the run,
# "3" divides it into three (divided.png); Shift makes it a run for the
# proportional adjustment, a click on the first new point takes that point,
# a move drags it and a click on empty space opens the offset dialog
# (proportional-dialog.png), answered with Return (proportional.png); the
# parallel grading tool from the grading bar's overflow picks the left side of
# the yoke piece and a right click opens the parallel grading dialog with the
# arrow and label on the side (grading-dialog.png); 5 typed into the first
# size's cell and OK grade the side (graded.png); saved, read back by
# gtz-roundtrip.
# Usage: scripts/demo/grading-runs-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/grading-runs-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/every-kind.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1.5
# A line of three points below the pieces; a right click ends it.
click 756 1008 1
click 945 1008 1
click 1134 1008 1
click 1134 1008 3
sleep 0.5
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
# The adjust tool: a press on the first point, the release on the last.
xdotool key a; sleep 0.5
xdotool mousemove 756 1008; sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove 945 1010; sleep 0.2
xdotool mousemove 1134 1008; sleep 0.3
xdotool mouseup 1; sleep 0.5
xdotool type --delay 100 3; sleep 0.5
xdotool mousemove 1000 1060; sleep 0.5
shot divided
# Shift: a run for the proportional adjustment; the first new point dragged up.
xdotool key shift; sleep 0.5
click 882 1008 1
xdotool mousemove 882 980; sleep 0.2
xdotool mousemove 882 940; sleep 0.5
click 882 940 1
sleep 1
shot proportional-dialog
xdotool key Return; sleep 0.8
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove 1000 1060; sleep 0.5
shot proportional
# The parallel grading tool, last of the grading bar's overflow.
click 20 1115 1; sleep 0.8
click 128 1033 1; sleep 0.5
click 683 267 1
sleep 0.5
click 1000 700 3
sleep 1.5
shot grading-dialog
# The dialog's place differs with and without a window manager: its cells
# and buttons are clicked from its own corner.
dialog=""
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
  [ "$w" = "$win" ] && continue
  eval "$(xdotool getwindowgeometry --shell "$w")"
  echo "window $w at $X,$Y size ${WIDTH}x$HEIGHT"
  if [ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 200 ]; then dialog=$w; dx=$X; dy=$Y; fi
done
[ -n "$dialog" ] || { echo "no grading dialog"; dx=440; dy=398; }
# 0.5 (centimetres, the file's unit) for the smaller size S, then OK.
click $((dx + 112)) $((dy + 42)) 1; sleep 0.5
xdotool type --delay 100 0.5; sleep 0.3
xdotool key Return; sleep 0.5
click $((dx + 523)) $((dy + 252)) 1; sleep 1
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove 1000 800; sleep 0.5
shot graded
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
