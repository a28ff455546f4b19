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
# The edit dialog's cells: EDIT_UPPER_X, EDIT_LOWER_X and EDIT_ROW_Y from its
# top left, EDIT_OK_X and EDIT_OK_Y from its bottom right; PLEAT_X from the
# work area's left edge.
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/pleat-edit-demo}
demo_file=tests/fixtures/gtz/pleat-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
# The pleat tool and the construction, as in scripts/demo/pleat-demo.sh (its
# BAR_X, COL_STEP, FIRST_Y, STEP, VIEW_X, UPPER_X, LOWER_X, ROW_Y, OK_X, OK_Y).
pleat_x=$((X + ${BAR_X:-21} + ${COL_STEP:-43}))
pleat_y=$((Y + ${FIRST_Y:-84} + ${STEP:-31} * $(tool_group_index ID_PATTERN_BAR ID_TOOL_PLEAT)))
vx=$((X + ${VIEW_X:-$((${BAR_X:-21} + 3 * ${COL_STEP:-43} - 20))}))
xdotool mousemove "$pleat_x" "$pleat_y"; sleep 1.5
click "$pleat_x" "$pleat_y" 1; sleep 0.5
click $((vx + 361)) $((Y + 539)) 1
click $((vx + 458)) $((Y + 594)) 1
click $((vx + 272)) $((Y + 441)) 3
sleep 1.5
other_window_at
row=0
for width in 1.5 2 2.5; do
  for col in ${UPPER_X:-325} ${LOWER_X:-428}; do
    click $((DX + col)) $((DY + ${ROW_Y:-43} + 22 * row)) 1
    xdotool type --delay 100 "$width"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
click $((DX + DW - ${OK_X:-138})) $((DY + DH - ${OK_Y:-24})) 1
sleep 1
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot built
[ -n "${STOP_AFTER_BUILD:-}" ] && { demo_finish; [ -n "$wm" ] && kill "$wm" 2>/dev/null; exit 0; }
# The smoothing tool took the new pleats: the pleat tool chosen again, then
# a right click on the first pleat opens its dialog.
click "$pleat_x" "$pleat_y" 1; sleep 0.5
click $((vx + ${PLEAT_X:-367})) $((Y + ${PLEAT_Y:-545})) 3
sleep 1.5
shot edit-dialog
other_window_at
row=0
for width in 3 3 3; do
  for col in ${EDIT_UPPER_X:-305} ${EDIT_LOWER_X:-409}; do
    click $((DX + col)) $((DY + ${EDIT_ROW_Y:-43} + 22 * row)) 1
    xdotool type --delay 100 "$width"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.5
shot edit-typed
click $((DX + DW - ${EDIT_OK_X:-138})) $((DY + DH - ${EDIT_OK_Y:-24})) 1
sleep 1
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot edited
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
