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
# The pleat button: the eighth of the piece tool bar (hovered first: a click
# straight after the window settles can be lost).
xdotool mousemove $((X + ${BAR_X:-20})) $((Y + ${BAR_Y:-937})); sleep 1.5
click $((X + ${BAR_X:-20})) $((Y + ${BAR_Y:-937})) 1; sleep 0.5
# Both pleat lines at their middles.
click $((X + 404)) $((Y + 539)) 1
click $((X + 501)) $((Y + 594)) 1
xdotool mousemove $((X + 700)) $((Y + 700)); sleep 0.5
shot lines
# A right click left of the lines: the fixed side; the dialog opens there.
click $((X + 315)) $((Y + 441)) 3
sleep 1.5
shot dialog
# The widths in the file's unit (cm): upper and lower 1.5, 2 and 2.5 for
# the three sizes, each cell clicked, typed and taken with Enter.
row=0
for width in 1.5 2 2.5; do
  for col in ${UPPER_X:-874} ${LOWER_X:-976}; do
    click $((X + col)) $((Y + ${ROW_Y:-452} + 22 * row)) 1
    xdotool type --delay 100 "$width"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot preview
click $((X + ${OK_X:-912})) $((Y + ${OK_Y:-728})) 1
sleep 1
xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8
shot result
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
