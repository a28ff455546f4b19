#!/usr/bin/env bash
# Opens oldest design files as styles in the real program under a virtual X
# display: demo-lib.sh opens a copy of an empty design file; then File, Open of
# a file of version 121 whose pieces are its own (pieces of every item kind read:
# grain lines, drill holes, texts, point marks, assistant lines and curves,
# buttonholes), which opens as a style (screenshot: its pieces wait in the piece
# list), whose first piece is brought into the work area from the list
# (screenshot, every size) and shown in its base size alone with F4
# (screenshot); then of a bodice front's drafting of version 164 in twelve
# sizes (screenshot), of a graded square of version 130 with a dart of every
# kind and of an early piece of version 164 with a notch, a V-dart and a pleat
# on its outline (each piece brought into the work area: screenshots), and of
# one with constructed points, arcs and circles
# (screenshot); the last is saved with Save As (Ctrl+A: a converted style is not
# saved over a design file unasked, and Save is offered once it is changed;
# screenshot of the dialog); gtz-roundtrip says what the saved file holds.
# Usage: scripts/demo/oldest-file-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/oldest-file-demo}
# A window manager when one is installed, so message boxes sit over the window.
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
source "$(dirname "$0")/demo-lib.sh"
cp tests/fuzz/corpus-old/pieces-121 "$out/pieces.old"
cp tests/fuzz/corpus-old/entities-bodice-164 "$out/bodice.old"
cp tests/fuzz/corpus-old/built-labels-164 "$out/constructed.old"
cp tests/fuzz/corpus-old/convert-130-darts "$out/darts.old"
cp tests/fuzz/corpus-old/convert-164-early-details "$out/early.old"
rm -f "$out/constructed.gtz"
open_file pieces.old
shot pieces-open
# The piece list stands at the right edge of the main window: its first row
# brings the piece into the work area in every size; F4 shows the base size alone.
first_piece() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  click $((X + WIDTH - 40)) $((Y + ${LIST_TOP:-75} + 20)) 1
  sleep 1
}
first_piece
shot pieces-piece
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key F4; sleep 1
shot pieces-base
# Back to every size for the files that follow.
xdotool key F4; sleep 1
open_file bodice.old
shot bodice-open
open_file darts.old
first_piece
shot darts-piece
open_file early.old
first_piece
shot early-piece
open_file constructed.old
shot constructed-open
# A converted style is written under the name the user gives.
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+a; sleep 2
shot constructed-save-as
xdotool key ctrl+a; xdotool type --delay 20 "$out/constructed.gtz"; sleep 0.3
xdotool key Return; sleep 2
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -f "$out/constructed.gtz" ]; then
  "$build/bin/gtz-roundtrip" "$out/constructed.gtz" "$out/constructed-again.gtz" || true
else
  echo "constructed.gtz was not written"
fi
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
