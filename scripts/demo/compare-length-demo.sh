#!/usr/bin/env bash
# The length comparison in the real program under a virtual X display: two
# lines drawn with the pen, R, a click on the first line, a right click, a
# click on the second line and a right click (compared.png: the window with
# both lengths in every size); Shift gives the two-point distance tool and
# Shift again the comparison (shift.png); then the file is saved and read back.
# Usage: scripts/demo/compare-length-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/compare-length-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$out/program/bin/" 2>/dev/null || true
build="$out/program"
demo_file=tests/fixtures/gtz/seam-exchange-piece.gtz
. "$(dirname "$0")/demo-lib.sh"
sleep 1
# Two lines with the pen (a right click ends each), away from the piece.
click $((cx - 400)) $((cy - 240)) 1
click $((cx - 250)) $((cy - 240)) 1
click $((cx - 100)) $((cy - 240)) 1
click $((cx - 100)) $((cy - 240)) 3
click $((cx - 400)) $((cy + 240)) 1
click $((cx - 320)) $((cy + 240)) 1
click $((cx - 250)) $((cy + 240)) 1
click $((cx - 250)) $((cy + 240)) 3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key r; sleep 0.5
click $((cx - 170)) $((cy - 240)) 1
click $((cx - 380)) $((cy)) 3
click $((cx - 290)) $((cy + 240)) 1
click $((cx - 380)) $((cy)) 3
sleep 1
shot compared
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove $((cx - 380)) $((cy)); sleep 0.3
xdotool key shift; sleep 0.5
xdotool mousemove $((cx - 370)) $((cy + 10)); sleep 0.5
shot distance
xdotool key shift; sleep 0.5
xdotool mousemove $((cx - 380)) $((cy)); sleep 0.5
shot shift
demo_finish
