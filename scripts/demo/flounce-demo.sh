#!/usr/bin/env bash
# A flounce between fold lines in the real program under a virtual X display:
# on a copy of an empty design file the pen draws an upper line, a lower line
# and a line between them (lines.png); the flounce tool (the fourteenth
# button of the design bar) takes the middle line as the operation line (a
# click and a right click), the upper and the lower line near their left
# (fixed) ends; the flounce dialog opens on the typed spread with its preview
# (dialog.png); moved aside, 1 (cm, the file's unit) is typed as the upper
# spread, "make a piece" checked (preview.png: the smooth edges labelled with
# their lengths) and OK writes the flounce and its piece (result.png). Then
# (unless FLOUNCE_ONLY is set) a designed knife pleat between the two new
# edges: pleat-picked.png, pleat-dialog.png, pleat-preview.png,
# pleat-result.png. Saves with Ctrl+S and quits; gtz-roundtrip reports what
# the file holds.
# Usage: scripts/demo/flounce-demo.sh BUILD_DIR OUT_DIR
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
# The active dialog moved to the right of the drafting so that the preview
# shows; sets DX, DY: its inside's upper left corner, for clicks relative to it.
dialog_aside() {
  local dlg
  dlg=$(xdotool getactivewindow)
  xdotool windowmove "$dlg" ${DLG_X:-1110} ${DLG_Y:-160}; sleep 1
  DX=$(xwininfo -id "$dlg" | sed -n 's/.*Absolute upper-left X: *//p')
  DY=$(xwininfo -id "$dlg" | sed -n 's/.*Absolute upper-left Y: *//p')
}
dialog_aside
# The upper spread (the dialog's second edit) and the piece check.
click $((DX + 172)) $((DY + 204)) 1
xdotool key ctrl+a; xdotool type --delay 100 "${UPPER_SPREAD:-1}"; sleep 1
click $((DX + 18)) $((DY + 343)) 1
xdotool mousemove $((DX + 200)) $((DY + 500)); sleep 1
shot preview
click $((DX + 304)) $((DY + 369)) 1
sleep 1.5
xdotool mousemove $((cx + 400)) $((cy + 300)); sleep 0.8
shot result
if [ -z "${FLOUNCE_ONLY:-}" ]; then
  # A designed knife pleat between the two new edges: the designed-pleat
  # button (the twelfth of the design bar), a carried piece of the middle line
  # as the operation line and a right click, the upper and the lower edge near
  # their fixed (left) ends, a right click: the pleat dialog with its preview
  # (pleat-dialog.png); both amounts typed (pleat-preview.png), OK
  # (pleat-result.png).
  xdotool mousemove $((X + ${PBAR_X:-21})) $((Y + ${PBAR_Y:-423})); sleep 1
  click $((X + ${PBAR_X:-21})) $((Y + ${PBAR_Y:-423})) 1
  click $((X + ${OPLINE_X:-724})) $((Y + ${OPLINE_Y:-595})) 1
  click $((cx + 450)) $((cy + 350)) 3
  click $((X + ${PUPPER_X:-577})) $((Y + ${PUPPER_Y:-404})) 1
  click $((X + ${PLOWER_X:-560})) $((Y + ${PLOWER_Y:-705})) 1
  xdotool mousemove $((cx + 450)) $((cy + 350)); sleep 0.5
  shot pleat-picked
  click $((cx + 450)) $((cy + 350)) 3
  sleep 1.5
  shot pleat-dialog
  if [ -n "${PLEAT_DIALOG_ONLY:-}" ]; then xdotool key Escape; sleep 0.5; demo_quit; exit 0; fi
  dialog_aside
  # The knife pleat, three pleat lines, both amounts.
  click $((DX + 30)) $((DY + 134)) 1
  field() {
    click $((DX + 279)) $((DY + $1)) 1
    xdotool key ctrl+a; xdotool type --delay 100 "$2"; xdotool key Tab; sleep 1
  }
  field 22 "${PLEAT_COUNT:-3}"
  field 49 "${PLEAT_UPPER:-0.5}"
  field 77 "${PLEAT_LOWER:-0.5}"
  xdotool mousemove $((DX + 200)) $((DY + 450)); sleep 0.5
  shot pleat-preview
  click $((DX + 329)) $((DY + 388)) 1
  sleep 1.5
  xdotool mousemove $((cx + 450)) $((cy + 350)); sleep 0.8
  shot pleat-result
fi
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
