#!/usr/bin/env bash
# The seam-line and cut-line exchange in the real program under a virtual X
# display: opens a copy of a piece whose border has a 10 mm seam allowance and
# a notch (before.png), selects it with the select tool, presses F5 (the
# border becomes the cut line, the sewing line shows dotted inside, the notch
# stands on the cut line: exchanged.png), saves with Ctrl+S and quits;
# gtz-roundtrip reports the seam-line curve.
# Usage: scripts/demo/seam-exchange-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/seam-exchange-demo}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$out/program/bin/" 2>/dev/null || true
build="$out/program"
demo_file=tests/fixtures/gtz/seam-exchange-piece.gtz
. "$(dirname "$0")/demo-lib.sh"
sleep 1
shot before
${SEAM_DEMO_STOP:+exit 0}
# The select tool (the arrow lower down the left tool bar) and a click inside
# the piece select it.
click $((X + 18)) $((Y + 605)) 1; sleep 0.5
click $((cx + 50)) $((cy + 30)) 1; sleep 0.5
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool mousemove $((cx + 350)) $((cy + 200)); sleep 0.3
xdotool key F5; sleep 1
shot exchanged
demo_finish
