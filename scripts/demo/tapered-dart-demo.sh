#!/usr/bin/env bash
# Puts a tapered dart into a graded piece's curved hem by three clicks in the
# real program under a virtual X display: opens a copy of
# tests/fixtures/gtz/pleat-arc-piece.gtz (a 400 by 600 mm piece in three sizes,
# turned 30 degrees, its hem an arc bulging 40 mm, two pleat lines and three
# point marks), chooses the tapered dart tool from the V-dart group of the
# piece tool bar, clicks the hem's middle control point, the point mark
# 340 mm inside as the apex and a free waist point 6 mm off the axis
# (picks.png): the tapered dart dialog opens (dialog.png). W1 and W2 are
# typed for the three sizes (preview.png: the outline follows) and OK makes
# the dart, the hem spliced at its legs (result.png). Saves with Ctrl+S and
# quits; gtz-roundtrip reports the dart and the hem's control points.
# Positions (window pixels): the piece as the file's viewport shows it in a
# 1600 by 1200 window; W1_X, W2_X, ROW_Y, ROW_H the dialog's cells, OK_X/OK_Y
# its OK button.
# Usage: scripts/demo/tapered-dart-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/tapered-dart-demo}
demo_file=tests/fixtures/gtz/pleat-arc-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# Where the window's inside really is on the screen.
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
away() { xdotool mousemove $((X + 1100)) $((Y + 300)); sleep 0.8; }
# The V-dart group's button (hovered first: a click straight after the
# window settles can be lost); a right click opens the group, whose second
# button is the tapered dart.
xdotool mousemove $((X + 20)) $((Y + ${BAR_Y:-968})); sleep 1.5
click $((X + 20)) $((Y + ${BAR_Y:-968})) 3; sleep 1
click $((X + 55)) $((Y + ${BAR_Y:-968})) 1; sleep 0.5
# The hem's middle control point, the point mark as the apex, a free waist.
xdotool mousemove $((X + 640)) $((Y + 260)); sleep 0.3
click $((X + 643)) $((Y + 241)) 1
xdotool mousemove $((X + 460)) $((Y + 560)); sleep 0.3
click $((X + 454)) $((Y + 568)) 1
xdotool mousemove $((X + 540)) $((Y + 410)); sleep 0.3
xdotool mousemove $((X + 548)) $((Y + 418)); sleep 0.5
shot picks
click $((X + 548)) $((Y + 418)) 1
sleep 1.5
shot dialog
[ -n "${STOP_AFTER_DIALOG:-}" ] && { xdotool key Escape; sleep 0.5; demo_finish; [ -n "$wm" ] && kill "$wm" 2>/dev/null; exit 0; }
# W1 4 cm and W2 2 cm (the file's unit) in each size: each cell clicked,
# typed and taken with Enter.
row=0
for _ in 1 2 3; do
  for cell in "${W1_X:-654}:4" "${W2_X:-722}:2"; do
    click $((X + ${cell%:*})) $((Y + ${ROW_Y:-454} + ${ROW_H:-22} * row)) 1
    xdotool type --delay 100 "${cell#*:}"; xdotool key Return; sleep 0.4
  done
  row=$((row + 1))
done
away
shot preview
click $((X + ${OK_X:-920})) $((Y + ${OK_Y:-726})) 1
sleep 1
away
shot result
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
