#!/usr/bin/env bash
# Whole-piece commands in the real program under a virtual X display: opens a
# copy of a design file with two graded pieces, chooses "Front" in the piece
# list, copies it (Ctrl+C), starts a new document (Ctrl+N) and pastes it
# there (Ctrl+V: the new document takes the size table), puts all pieces into
# the work area (Ctrl+F12), gives the chosen piece a shadow (Pieces > Create
# shadows), takes the select tool, picks a corner, zooms in on it and presses
# Z twice (the sizes stacked on that point, then aligned in y only, the
# shadow still showing the piece as it was), hides the shadow (Pieces >
# Show/hide shadows), then deletes the chosen piece (Ctrl+D, answered Yes). A
# screenshot after each step.
# Usage: scripts/demo/frame-commands-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/frame-commands-demo}
mkdir -p "$out"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/window-lib.sh"
shot() {
  python3 "$(dirname "$0")/xgrab.py" "$out/$1.png"
}
cp tests/fuzz/corpus/rich.gtz "$out/demo.gtz"
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
# The main window follows the splash; a sanitizer build on a busy machine is slow.
win=""
for _ in $(seq 1 60); do
  win=$(xdotool search --onlyvisible --name "demo.gtz" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 1
done
[ -n "$win" ] || { echo "no main window"; kill "$pid"; exit 1; }
sleep 5
eval "$(xdotool getwindowgeometry --shell "$win")"
key() { xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3; xdotool key "$1"; sleep "${2:-3}"; }
# The first row of the piece list, at the window's right edge.
row_x=$((X + WIDTH - 30)); row_y=$((Y + 90))
shot 1-opened
xdotool mousemove "$row_x" "$row_y"; sleep 0.3; xdotool click 1; sleep 2
key ctrl+c
shot 2-chosen-and-copied
key ctrl+n 5
key ctrl+v 5
shot 3-pasted-into-new
key ctrl+F12 4
shot 4-all-in-work-area
# Pieces > Create shadows for the chosen piece: its shadow, a copy as it is
# now, lies under it. (The menu bar lies just above the window's reported
# client top.)
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; sleep "${3:-2}"; }
click_at $((WIDTH - 30)) 90
click_at 100 -12 1
click_at 153 343 3
shot 5-shadow-created
# The piece tool bar's select tool, a click on a corner of the piece, then Z
# twice: the sizes stacked on that point, then aligned in y only; the shadow
# still shows the piece as it was.
click_at 19 585
click_at 498 644
# The wheel with Space held zooms in about the point, so the few
# millimetres the sizes move show.
xdotool keydown space; sleep 0.3
for _ in 1 2 3 4; do xdotool click 5; sleep 0.4; done
xdotool keyup space; sleep 2
shot 6-point-selected
key z 3
shot 7-quick-align-xy
key z 3
shot 8-quick-align-y
# Pieces > Show/hide shadows hides the shadow again.
click_at $((WIDTH - 30)) 90
click_at 100 -12 1
click_at 153 365 3
shot 9-shadow-hidden
click_at $((WIDTH - 30)) 90
key ctrl+d 3
shot 10-delete-question
xdotool key Return; sleep 3
shot 11-deleted
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
