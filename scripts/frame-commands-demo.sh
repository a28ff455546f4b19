#!/usr/bin/env bash
# Whole-piece commands in the real program under a virtual X display: opens a
# copy of a design file with two graded pieces, chooses "Front" in the piece
# list, copies it (Ctrl+C), starts a new document (Ctrl+N) and pastes it
# there (Ctrl+V: the new document takes the size table), puts all pieces into
# the work area (Ctrl+F12), then deletes the chosen piece (Ctrl+D, answered
# Yes). A screenshot after each step.
# Usage: scripts/frame-commands-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/frame-commands-demo}
mkdir -p "$out"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/window-lib.sh"
shot() {
  xwd -root -silent >"$out/$1.xwd"
  python3 "$(dirname "$0")/xwd2png.py" "$out/$1.xwd" "$out/$1.png"
  rm -f "$out/$1.xwd"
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
xdotool mousemove "$row_x" "$row_y"; sleep 0.3; xdotool click 1; sleep 2
key ctrl+d 3
shot 5-delete-question
xdotool key Return; sleep 3
shot 6-deleted
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
