#!/usr/bin/env bash
# Puts details on a graded piece in the real program under a virtual X
# display: opens a copy of tests/fixtures/gtz/graded-piece.gtz (a 50 by 30 mm
# piece turned 30 degrees whose right side moves 3 mm a size, with an
# assistant line and a grain line), chooses the notch tool on the piece bar
# and clicks the middle of the piece's right side (notch.png), chooses the
# drill hole tool and clicks inside the piece; its dialog (drill.png) is
# answered with Return; chooses the grain line tool and right-clicks inside
# the piece, which turns the grain line by 45 degrees (grain.png); saves with
# Ctrl+S and quits; gtz-roundtrip reports the notch, the drill hole and the
# grain line. The program runs from a copy in OUT_DIR/program, so that no
# earlier run's view settings apply.
# Usage: scripts/demo/detail-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/detail-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
build="$out/program"
demo_file=tests/fixtures/gtz/graded-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The window over the whole screen: the piece bar shows all its buttons.
xdotool windowsize "$win" 1560 1150; sleep 0.5; xdotool windowmove "$win" 0 0; sleep 1
# A model point (0.1 mm a pixel from the model origin) on the screen.
vx=44; vy=59
at() { echo $((vx + $1 / 10)) $((vy + $2 / 10)); }
# The notch tool; the middle of the right side (model 6080, 4599).
click 20 844 1
read -r x y < <(at 6080 4599)
xdotool mousemove "$x" "$y"; sleep 0.5
click "$x" "$y" 1
xdotool mousemove $((x + 40)) $((y + 60)); sleep 0.5
shot notch
# The drill hole tool; a click inside the piece (model 4165, 2916); Return.
click 20 905 1
read -r x y < <(at 4165 2916)
click "$x" "$y" 1
sleep 1
shot drill
xdotool key Return; sleep 0.8
# The grain line tool; a right click inside the piece turns its grain line.
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
click 20 1029 1
read -r x y < <(at 2549 3715)
click "$x" "$y" 3
sleep 0.5
shot grain
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
