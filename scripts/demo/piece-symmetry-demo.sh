#!/usr/bin/env bash
# Makes a piece symmetric in the real program under a virtual X display: draws
# a rectangle with a box drag (its size dialog answered with Enter), cuts it as
# a piece with the scissors (W), chooses the piece symmetry tool from the piece
# tool bar, switches it to unlinked symmetry with Shift and clicks the piece's
# right edge: the piece is doubled about that edge (doubled.png). Saves with
# Ctrl+S and quits; gtz-roundtrip reports the one piece the file holds.
# Usage: scripts/demo/piece-symmetry-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/piece-symmetry-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
# The whole screen, so the piece tool bar shows all its buttons.
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# The rectangle's size typed into its dialog: 9 x 5.5 mm (the file's unit is
# the centimetre), so that the scissors' box still holds it and its right
# edge is long enough to join a mirrored half on.
rectangle_dialog_opened() {
  sleep 1
  xdotool key ctrl+a; xdotool type --delay 80 0.9
  xdotool key Tab ctrl+a; xdotool type --delay 80 0.55; sleep 0.3
}
box_rectangle
click $((cx + 50)) $((cy + 30)) 3
sleep 0.5
shot piece
# The piece tool bar's fly-out arrow, then the symmetry button: the seventh
# of the fly-out's second column in this window.
click $((X + ${BAR_X:-21})) $((Y + ${BAR_Y:-1109})) 1; sleep 1
click $((X + ${SYM_X:-57})) $((Y + ${SYM_Y:-906})) 1; sleep 0.5
xdotool mousemove $((cx + 100)) $((cy + 300)); sleep 0.3
xdotool key shift; sleep 0.3
shot unlinked
# A click on the right edge's middle.
click $((cx + ${EDGE_X:-250})) $((cy + ${EDGE_Y:-17})) 1
sleep 0.5
xdotool mousemove $((cx + 450)) $((cy + 250)); sleep 0.5
shot doubled
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
