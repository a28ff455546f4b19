#!/usr/bin/env bash
# Writes, edits and corrects in the real program under a virtual X display:
# draws a slanted line with the pen, cuts a rectangle into a piece, adds the
# Chinese text "前片" to the piece with the text tool ("A" on the design bar)
# through the text dialog (text.png), opens it again with Enter over it and
# changes it to "前片 M" through the edit dialog (edit.png), chooses the
# horizontal/vertical correction from the piece bar's fly-out, picks the line
# and right-clicks near its upper end: the options dialog shows with that end
# marked (correct.png); OK stands the line vertical. Saves, quits, and
# gtz-roundtrip reports the piece text and the line's points.
# Usage: scripts/demo/text-correct-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1280x1024x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/text-correct-demo}
# A copy of the program in a scratch folder, its data root, with a phrase
# dictionary: the Chinese text is chosen from the phrase list.
rm -rf "$out"; mkdir -p "$out/program/bin/Dict"
cp "$from/bin/vl-gtz" "$from/bin/gtz-roundtrip" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$out/program/bin/" 2>/dev/null || true
python3 -c 'import sys; open(sys.argv[1], "wb").write("前片\r\n后片\r\n".encode("gbk"))' "$out/program/bin/Dict/phrases.d06"
build="$out/program"
. "$(dirname "$0")/demo-lib.sh"
# A taller window shows the whole design bar.
xdotool windowsize "$win" 1270 1000; sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# A slanted drafting line with the pen, the tool the program starts with.
click $((cx + 480)) $((cy + 150)) 1
click $((cx + 505)) $((cy)) 1
click $((cx + 530)) $((cy - 150)) 1
click $((cx + 530)) $((cy - 150)) 3
box_rectangle
click $((cx + 50)) $((cy + 30)) 3
sleep 0.5
# The text tool: the last button of the design bar; a click inside the piece.
click $((X + 21)) $((Y + 674)) 1
click $((cx - 120)) $((cy - 60)) 1; sleep 1
# The phrase "前片", first in the list beside the text box, by a double click;
# the dialog opens beside the clicked point, so it is found by its caption.
dialog=$(xdotool search --onlyvisible --name '^Text$' | head -1)
dialog_at=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r dx dy <<<"$dialog_at"
xdotool mousemove $((dx + 376)) $((dy + 50)); sleep 0.3
xdotool click --repeat 2 --delay 80 1; sleep 0.8
shot text
xdotool key alt+o; sleep 0.8
# Enter over the text opens the edit dialog on it.
xdotool mousemove $((cx - 110)) $((cy - 55)); sleep 0.5
xdotool key Return; sleep 1
xdotool key End; xdotool type --delay 150 " M"; sleep 0.5
shot edit
xdotool key alt+o; sleep 0.8
# The correction from the piece bar's fly-out; the line, then a right click
# near its upper end, which is the end that moves.
click $((X + 21)) $((Y + 909)) 1; sleep 0.8
click $((X + 92)) $((Y + 751)) 1; sleep 0.5
click $((cx + 505)) $((cy)) 1
xdotool mousemove $((cx + 528)) $((cy - 140)); sleep 0.3
xdotool click 3; sleep 1
shot correct
xdotool key Return; sleep 0.8
xdotool mousemove $((cx + 200)) $((cy + 300)); sleep 0.5
shot corrected
demo_finish
