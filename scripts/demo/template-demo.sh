#!/usr/bin/env bash
# Opens drafting templates in the real program under a virtual X display:
# demo-lib.sh opens a copy of an empty design file; then File, Open of a
# damaged template (a screenshot of its message and one after it was closed:
# the design file stays open, unchanged) and of the every-kind template, which
# opens as a style (screenshot: its piece waits in the piece list), whose piece
# is brought into the work area from the list (screenshot: outline, darts,
# pleats, notches, holes and buttonholes in all three sizes), then shown in its
# base size alone with F4 (screenshot), is saved with Ctrl+S (a converted
# style asks for its name: screenshot of the dialog) and reopened by a second
# start of the program (screenshot); gtz-roundtrip says what the saved file
# holds.
# Usage: scripts/demo/template-demo.sh BUILD_DIR OUT_DIR [READABLE.tks]   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/template-demo}
# A window manager when one is installed, so message boxes sit over the window.
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
source "$(dirname "$0")/demo-lib.sh"
cp "${3:-tests/fuzz/corpus-tks/every-kind-123.tks}" "$out/every-kind.tks"
head -c 120 tests/fuzz/corpus-tks/block-123.tks >"$out/damaged.tks"
rm -f "$out/every-kind.gtz"
open_file damaged.tks
shot damaged-message
xdotool key Return; sleep 1
shot damaged-after
open_file every-kind.tks
shot every-kind-open
# The piece list stands at the right edge of the main window: its first row
# brings the piece into the work area in every size; F4 shows the base size alone.
eval "$(xdotool getwindowgeometry --shell "$win")"
click $((X + WIDTH - 40)) $((Y + ${LIST_TOP:-75} + 20)) 1
sleep 1
shot every-kind-piece
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key F4; sleep 1
shot every-kind-base
# A converted style asks for its name before it is written.
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+s; sleep 1.5
shot every-kind-save-as
xdotool key ctrl+a; xdotool type --delay 20 "$out/every-kind.gtz"; sleep 0.3
xdotool key Return; sleep 2
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -f "$out/every-kind.gtz" ]; then
  demo_open "$out/every-kind.gtz" "$out/program-2.log"
  sleep 2
  shot every-kind-reopened
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  "$build/bin/gtz-roundtrip" "$out/every-kind.gtz" "$out/every-kind-again.gtz" || true
else
  echo "every-kind.gtz was not written"
fi
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
