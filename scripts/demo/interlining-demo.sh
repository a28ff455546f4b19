#!/usr/bin/env bash
# An arc band and a whole-piece interlining in the real program under a
# virtual X display. On a copy of a file with a graded piece: the arc spread
# tool (through the key Ctrl+Shift+Q, which only the script's copied language
# files give it), a click on empty space, 30, 60 and 10 (cm, the file's unit)
# typed into its dialog with "生成纸样" checked and OK; then the interlining
# tool (Ctrl+Shift+E, likewise), a click inside the graded piece, 1 (cm) as
# the fold distance, "-F" as the name suffix and OK. Saves and quits;
# gtz-roundtrip reports the pieces.
# Usage: scripts/demo/interlining-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/interlining-demo}
. "$(dirname "$0")/window-lib.sh"
copy_program_with_keys "$source_build" "Ctrl+Shift+Q = 24624" "Ctrl+Shift+E = 24265"
demo_file=tests/fixtures/gtz/graded-piece.gtz
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
shot opened
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+shift+q; sleep 0.5
click $((X + ${BAND_X:-300})) $((Y + ${BAND_Y:-300})) 1
sleep 1
xdotool type --delay 80 30; xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 60; xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 10; sleep 0.5
xdotool key Tab; sleep 0.2; xdotool key space; sleep 0.5
shot band-dialog
xdotool key Return; sleep 1.5
shot band
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+shift+e; sleep 0.5
click $((X + ${PIECE_X:-239})) $((Y + ${PIECE_Y:-300})) 1
sleep 1
shot interlining-dialog
xdotool key ctrl+a; xdotool type --delay 80 1; sleep 0.3
# The piece has no seam allowance: its two seam boxes are off, the settings button too.
for _ in 1 2; do xdotool key Tab; sleep 0.2; done
xdotool type --delay 80 -- -F; sleep 0.3
shot interlining-typed
xdotool key Return; sleep 1.5
shot interlining
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
rm -rf "$build"
