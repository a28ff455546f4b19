#!/usr/bin/env bash
# Puts sleeve notches on a graded piece in the real program under a virtual
# X display: opens a copy of tests/fixtures/gtz/graded-piece.gtz (a 50 by 30 mm
# piece turned 30 degrees, three sizes), chooses the sleeve notch tool from
# the notch button's group on the piece bar and picks its four sides as the
# four runs (front armhole, front cap, back armhole, back cap; the two cap
# runs meet at a corner), a right click after each (runs.png); the dialog
# opens with the totals and the notches previewed (dialog.png), is answered
# with Return, and the notches show (notches.png); saves with Ctrl+S and
# quits; gtz-roundtrip reports the notches. The program runs from a copy in
# OUT_DIR/program, so that no earlier run's view settings apply.
# Usage: scripts/demo/sleeve-notch-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/sleeve-notch-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/graded-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The window over the whole screen: the piece bar shows all its buttons.
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1
# The notch button's group opens on a right click; its second tool is the sleeve notch tool.
xdotool mousemove 20 844; sleep 0.3; xdotool click 3; sleep 1
click 55 845 1
# The base size's corners on the screen: top A, right B, bottom C, left D.
ax=294; ay=136; bx=726; by=387; cx2=577; cy2=646; dx=144; dy=397
# pick P Q: a click on the side from P to Q, a quarter of the way from P (P is the start).
pick() { click $(($1 + ($3 - $1) / 4)) $(($2 + ($4 - $2) / 4)) 1; }
endrun() { click 1100 800 3; }
pick $ax $ay $bx $by; endrun        # front armhole: A to B
pick $bx $by $cx2 $cy2; endrun      # front cap: B to C
pick $dx $dy $ax $ay; endrun        # back armhole: D to A
pick $cx2 $cy2 $dx $dy              # back cap: C to D
xdotool mousemove 1100 800; sleep 0.5
shot runs
xdotool click 3; sleep 2
shot dialog
xdotool key Return; sleep 1
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove 1100 800; sleep 0.5
shot notches
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
