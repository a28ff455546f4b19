#!/usr/bin/env bash
# Draws an arc band with the arc spread tool in the real program under a
# virtual X display. The tool's command has no button or menu entry of its
# own, so the script runs a copy of the program whose copied language files
# give it the key Ctrl+Shift+Q. On a copy of a file with a graded piece: the
# tool, a click on empty space, 30, 60 and 10 (cm, the file's unit) typed as
# the inside length, outside length and width, "生成纸样" checked and OK.
# Saves and quits; gtz-roundtrip reports the lines and the new piece.
# Usage: scripts/demo/arc-band-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/arc-band-demo}
. "$(dirname "$0")/window-lib.sh"
copy_program_with_keys "$source_build" "Ctrl+Shift+Q = 24624"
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
shot dialog
xdotool type --delay 80 30; xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 60; xdotool key Tab; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 80 10; sleep 0.5
xdotool key Tab; sleep 0.2; xdotool key space; sleep 0.5
shot preview
xdotool key Return; sleep 1.5
shot band
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
rm -rf "$build"
