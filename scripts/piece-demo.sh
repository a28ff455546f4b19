#!/usr/bin/env bash
# Cuts a piece by mouse in the real program under a virtual X display: opens a
# copy of an empty design file, draws a rectangle with a box drag (its size
# dialog answered with Enter), chooses the scissors with W, boxes the four
# lines (the contour shows filled: fill.png), cuts with a right click, saves
# with Ctrl+S and quits; gtz-roundtrip reports the piece and its seam record
# (the automatic 10 mm allowance). A second start opens the saved file and
# shows the piece again (reopened.png).
# Usage: scripts/piece-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/piece-demo}
. "$(dirname "$0")/demo-lib.sh"
box_rectangle
shot fill
# The right click inside the contour cuts the piece.
click $((cx + 50)) $((cy + 30)) 3
sleep 0.5
shot cut
demo_finish
# A second start shows the saved piece.
demo_open "$out/demo.gtz" "$out/program2.log"
shot reopened
demo_quit
