#!/usr/bin/env bash
# Drafts by mouse in the real program under a virtual X display: opens a copy
# of an empty design file from the command line, draws two lines with the
# intelligent pen and a rectangle with a box drag (its size dialog answered
# with Enter), saves with Ctrl+S, takes a screenshot and quits; then
# gtz-roundtrip reports what the file holds.
# Usage: scripts/drafting-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/drafting-demo}
mkdir -p "$out"
cp tests/fuzz/corpus/minimal.gtz "$out/demo.gtz"
export QT_QPA_PLATFORM=xcb
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { echo "no window"; kill "$pid"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
# Points well inside the work area, below the bars.
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click "$3"; sleep 0.3; }
# Two lines of three and two points; a right click ends each.
click $((cx - 300)) $((cy - 150)) 1
click $((cx - 100)) $((cy - 200)) 1
click $((cx - 100)) $((cy - 50)) 1
click $((cx - 100)) $((cy - 50)) 3
click $((cx - 300)) $((cy + 50)) 1
click $((cx - 150)) $((cy + 120)) 1
click $((cx + 40)) $((cy + 60)) 1
click $((cx + 40)) $((cy + 60)) 3
# A box over empty space: a rectangle from the press to the release.
xdotool mousemove $((cx + 100)) $((cy - 150)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx + 200)) $((cy - 100)); sleep 0.2
xdotool mousemove $((cx + 300)) $((cy + 100)); sleep 0.2
xdotool mouseup 1; sleep 1
[ -n "${DEMO_DEBUG:-}" ] && xwd -root -silent >"$out/dialog.xwd"
# The size dialog shows the dragged size: OK.
xdotool key Return; sleep 0.5
xdotool mousemove $((cx + 350)) $((cy + 200)); sleep 0.3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+s; sleep 1.5
xwd -root -silent >"$out/screen.xwd"
python3 "$(dirname "$0")/xwd2png.py" "$out/screen.xwd" "$out/screenshot.png"
# File, Exit; the saved document asks nothing.
xdotool key alt+f; sleep 0.5; xdotool key x
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not quit"; kill "$pid"; fi
wait "$pid" 2>/dev/null || true
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/demo-again.gtz" | grep -v '^peak'
