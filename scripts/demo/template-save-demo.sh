#!/usr/bin/env bash
# Save on a template just opened, in the real program under a virtual X display
# with a window manager: a copy of a template fixture named "d-123.tks" opened on
# the command line, Ctrl+S at once (no change made) asks for a name, offering
# "d-123.gtz"; the template's own name typed gets ".gtz" after it, and the
# template stays as it was. Screenshots of the question and the saved style;
# gtz-roundtrip reports what the design file holds.
# Usage: scripts/demo/template-save-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/template-save-demo}
here=$(dirname "$0")
rm -rf "$out"; mkdir -p "$out"
cp tests/fuzz/corpus-tks/block-123.tks "$out/d-123.tks"
before=$(md5sum <"$out/d-123.tks")
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$here/window-lib.sh"
shot() { python3 "$here/xgrab.py" "$out/$1.png"; sleep 0.2; }
"$build/bin/vl-gtz" "$out/d-123.tks" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
xdotool windowsize "$win" 1600 970; xdotool windowmove "$win" 0 0; sleep 1.5
shot 01-template-opened
xdotool windowactivate "$win" 2>/dev/null || true; sleep 0.4
xdotool key ctrl+s; sleep 1.5
shot 02-save-asks-for-a-name
# The template's own name typed; the file dialog asks whether to replace it.
xdotool key ctrl+a; xdotool type --delay 20 "$out/d-123.tks"; sleep 0.3
xdotool key Return; sleep 1
shot 03-replace-question
xdotool key alt+y; sleep 1.5
shot 04-saved
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
[ "$(md5sum <"$out/d-123.tks")" = "$before" ] && echo "d-123.tks unchanged" || echo "d-123.tks CHANGED"
ls "$out"
"$build/bin/gtz-roundtrip" "$out/d-123.tks.gtz" "$out/again.gtz" | grep -v '^peak' | head -3
