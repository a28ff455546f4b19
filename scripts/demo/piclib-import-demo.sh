#!/usr/bin/env bash
# The craft picture library chooser in the real program under a virtual X
# display: as scripts/demo/piclib-demo.sh, a rectangle drawn with the pen is boxed
# with the craft picture tool, framed and saved to OUT_DIR/lib/group.tlb
# (beside copies of the reader's sample libraries and a file that is no
# library); after a click away finishes, a plain click on an empty spot opens
# the chooser in that folder (chooser.png: thumbnails, a cross for the file
# that is no library), the filter lists every file (all-files.png), a right
# click on a thumbnail asks for a new name (file-name.png) and renames it
# (renamed.png), a name already taken is refused with a message
# (name-taken.png), and OK on the saved group imports it at the click
# (imported.png), finished by a click away.
# Usage: scripts/demo/piclib-import-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/piclib-import-demo}
rm -rf "$out"; mkdir -p "$out/program/bin" "$out/lib"
cp tests/fuzz/corpus-tlb/*.tlb "$out/lib/"
printf 'no library' >"$out/lib/notes.tlb"
printf 'text' >"$out/lib/readme.txt"
. "$(dirname "$0")/piclib-frame.sh"
# The frame's lower right corner dragged round to turn it.
xdotool mousemove 1195 495; sleep 0.5
xdotool mousemove 1199 499; sleep 0.5
shot corner
xdotool click 1; sleep 0.3
xdotool mousemove 1180 540; sleep 0.3
xdotool mousemove 1140 580; sleep 0.5
shot turning
xdotool click 1; sleep 0.3
# The library saved through File > Save to the picture library.
xdotool key alt+e; sleep 0.5
shot edit-menu
xdotool key b; sleep 0.3; xdotool key Return; sleep 1.5
shot save-dialog
xdotool type --delay 50 "$out/lib/group.tlb"; sleep 0.3; xdotool key Return; sleep 1
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
# A click away from the frame finishes.
click 1400 800 1
sleep 0.5
shot finished
# A plain click on an empty spot with nothing gathered opens the chooser.
click 700 800 1
sleep 1.5
shot chooser
# The filter box's second entry: every file of the folder.
click 991 675 1
xdotool key Down; sleep 0.2; xdotool key Return; sleep 0.8
shot all-files
# A right click on the old sample's thumbnail asks for its new name.
click 558 516 3
sleep 2
xdotool key ctrl+a; sleep 0.2
xdotool type --delay 50 "sample"; sleep 1.5
shot file-name
xdotool key Return; sleep 0.8
shot renamed
# A name another library has is refused with a message over the file-name
# window (name-taken.png); the name goes back and Esc leaves it.
click 479 516 3
sleep 2
xdotool key ctrl+a; sleep 0.2
xdotool type --delay 50 "group"; sleep 0.3
xdotool key Return; sleep 1.5
shot name-taken
xdotool key Return; sleep 0.8
shot name-back
xdotool key Escape; sleep 0.8
# The saved group chosen and imported at the click.
click 479 586 1
sleep 0.3
shot group-chosen
click 926 703 1
sleep 1
xdotool mousemove 900 850; sleep 0.5
shot imported
click 1400 1000 1
sleep 0.5
ls "$out/lib" >"$out/lib-files.txt"
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
