#!/usr/bin/env bash
# Edits a pleat already on a piece in the real program under a virtual X
# display: runs the pleat demonstration's construction (two through pleats in
# a copy of tests/fixtures/gtz/pleat-piece.gtz, built.png), then right-clicks the
# first pleat with the pleat tool: the pleat dialog opens on that pleat's
# widths and depths per size (edit-dialog.png). New upper and lower widths
# are typed for the three sizes (edit-typed.png) and OK spreads the piece
# (edited.png). Saves with Ctrl+S and quits; gtz-roundtrip reports two pleats.
# Usage: scripts/demo/pleat-edit-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/pleat-edit-demo}
demo_file=tests/fixtures/gtz/pleat-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# The positions below are those of a window whose work area starts at the
# screen's top less Y_SHIFT (a window manager without title bars: 20).
Y=$((Y - ${Y_SHIFT:-20}))
# The pleat tool and the construction, as in scripts/demo/pleat-demo.sh.
click $((X + ${BAR_X:-20})) $((Y + ${BAR_Y:-937})) 1; sleep 0.5
click $((X + 404)) $((Y + 539)) 1
click $((X + 501)) $((Y + 594)) 1
click $((X + 315)) $((Y + 441)) 3
sleep 1.5
row=0
for width in 1.5 2 2.5; do
  for col in ${UPPER_X:-874} ${LOWER_X:-976}; do
    click $((X + col)) $((Y + ${ROW_Y:-452} + 22 * row)) 1
    xdotool type --delay 100 "$width"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
click $((X + ${OK_X:-912})) $((Y + ${OK_Y:-728})) 1
sleep 1
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot built
[ -n "${STOP_AFTER_BUILD:-}" ] && { demo_finish; [ -n "$wm" ] && kill "$wm" 2>/dev/null; exit 0; }
# The smoothing tool took the new pleats: the pleat tool chosen again, then
# a right click on the first pleat opens its dialog.
click $((X + ${BAR_X:-20})) $((Y + ${BAR_Y:-937})) 1; sleep 0.5
click $((X + ${PLEAT_X:-410})) $((Y + ${PLEAT_Y:-545})) 3
sleep 1.5
shot edit-dialog
row=0
for width in 3 3 3; do
  for col in ${EDIT_UPPER_X:-845} ${EDIT_LOWER_X:-947}; do
    click $((X + col)) $((Y + ${EDIT_ROW_Y:-421} + 22 * row)) 1
    xdotool type --delay 100 "$width"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.5
shot edit-typed
click $((X + ${EDIT_OK_X:-883})) $((Y + ${EDIT_OK_Y:-760})) 1
sleep 1
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot edited
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
