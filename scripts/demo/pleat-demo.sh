#!/usr/bin/env bash
# Puts two through pleats into a graded piece in the real program under a
# virtual X display: opens a copy of tests/fixtures/gtz/pleat-piece.gtz (a 400 by
# 600 mm piece in three sizes, turned 30 degrees, with two pleat lines drawn
# across it), chooses the pleat tool on the piece tool bar, clicks both lines
# (lines.png) and right-clicks left of them: the pleat dialog opens with the
# live preview (dialog.png). The widths are typed into the grid (preview.png)
# and OK builds the pleats (result.png). Saves with Ctrl+S and quits;
# gtz-roundtrip reports two pleats. PLEAT_DEMO_FILE chooses another file with
# the lines in the same places (tests/fixtures/gtz/pleat-arc-piece.gtz: the hem an
# arc).
# Usage: scripts/demo/pleat-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
# Button places: BAR_X (the design bar's column, then every COL_STEP pixels),
# FIRST_Y (a bar's first button), STEP (between buttons), inside the window;
# VIEW_X the work area's left edge. In the dialog: UPPER_X, LOWER_X and ROW_Y
# (the grid's first row) from its top left, OK_X and OK_Y from its bottom right.
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/pleat-demo}
demo_file=${PLEAT_DEMO_FILE:-tests/fixtures/gtz/pleat-piece.gtz}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# Where the window's inside really is on the screen (the position above may
# count a frame the window manager does not draw).
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# The pleat button on the pattern bar, the second column of tool bars: its
# row is the place of its group in the program's table of the bar (hovered
# first: a click straight after the window settles can be lost).
pleat_x=$((X + ${BAR_X:-21} + ${COL_STEP:-43}))
pleat_y=$((Y + ${FIRST_Y:-84} + ${STEP:-31} * $(tool_group_index ID_PATTERN_BAR ID_TOOL_PLEAT)))
xdotool mousemove "$pleat_x" "$pleat_y"; sleep 1.5
click "$pleat_x" "$pleat_y" 1; sleep 0.5
# The work area starts right of the three bar columns; the piece fills its
# height, so its places are taken from the work area's left edge.
vx=$((X + ${VIEW_X:-$((${BAR_X:-21} + 3 * ${COL_STEP:-43} - 20))}))
# Both pleat lines at their middles.
click $((vx + 361)) $((Y + 539)) 1
click $((vx + 458)) $((Y + 594)) 1
xdotool mousemove $((vx + 570)) $((Y + 700)); sleep 0.5
shot lines
# A right click left of the lines: the fixed side; the dialog opens there.
click $((vx + 272)) $((Y + 441)) 3
sleep 1.5
shot dialog
# The dialog: its cells and OK are taken from where its inside stands.
other_window_at
# The widths in the file's unit (cm): upper and lower 1.5, 2 and 2.5 for
# the three sizes, each cell clicked, typed and taken with Enter.
row=0
for width in 1.5 2 2.5; do
  for col in ${UPPER_X:-325} ${LOWER_X:-428}; do
    click $((DX + col)) $((DY + ${ROW_Y:-43} + 22 * row)) 1
    xdotool type --delay 100 "$width"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot preview
# OK at the dialog's bottom right.
click $((DX + DW - ${OK_X:-138})) $((DY + DH - ${OK_Y:-24})) 1
sleep 1
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot result
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
