#!/usr/bin/env bash
# A flounce between fold lines in the real program under a virtual X display:
# on a copy of an empty design file the pen draws an upper line, a lower line
# and a line between them (lines.png); the flounce tool (the fourteenth
# button of the design bar) takes the middle line as the operation line (a
# click and a right click), the upper and the lower line near their left
# (fixed) ends; the flounce dialog opens on the typed spread with its preview
# (dialog.png); 3 (cm, the file's unit) is typed as the upper spread, "make a piece" checked
# (preview.png) and OK writes the flounce and its piece (result.png). Saves
# with Ctrl+S and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/flounce-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/flounce-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# A straight line of three points; a right click on the last ends it.
line() {
  click "$1" "$2" 1
  click $((($1 + $3) / 2)) $((($2 + $4) / 2)) 1
  click "$3" "$4" 1
  click "$3" "$4" 3
}
xdotool mousemove $((cx)) $((cy)); sleep 1.5
line $((cx - 300)) $((cy - 200)) $((cx + 300)) $((cy - 200))
line $((cx - 300)) $((cy + 100)) $((cx + 300)) $((cy + 100))
line $((cx - 280)) $((cy - 50)) $((cx + 280)) $((cy - 50))
# The flounce button.
xdotool mousemove $((X + ${BAR_X:-21})) $((Y + ${BAR_Y:-485})); sleep 1
click $((X + ${BAR_X:-21})) $((Y + ${BAR_Y:-485})) 1
click $((cx + 100)) $((cy - 50)) 1
click $((cx + 400)) $((cy + 300)) 3
click $((cx - 250)) $((cy - 200)) 1
xdotool mousemove $((cx + 400)) $((cy + 300)); sleep 0.5
shot lines
click $((cx - 250)) $((cy + 100)) 1
sleep 1.5
shot dialog
if [ -n "${FLOUNCE_DIALOG_ONLY:-}" ]; then xdotool key Escape; sleep 0.5; demo_quit; exit 0; fi
# The upper spread (the dialog's second edit) and the piece check.
click $((X + ${UPPER_X:-750})) $((Y + ${UPPER_Y:-588})) 1
xdotool key ctrl+a; xdotool type --delay 100 "${UPPER_SPREAD:-3}"; sleep 1
click $((X + ${PIECE_X:-596})) $((Y + ${PIECE_Y:-726})) 1
sleep 1
shot preview
click $((X + ${OK_X:-882})) $((Y + ${OK_Y:-752})) 1
sleep 1.5
xdotool mousemove $((cx + 400)) $((cy + 300)); sleep 0.8
shot result
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
