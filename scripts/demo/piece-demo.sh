#!/usr/bin/env bash
# Cuts a piece by mouse in the real program under a virtual X display: opens a
# copy of an empty design file, draws a rectangle with a box drag (its size
# dialog answered with Enter), chooses the scissors with W, boxes the four
# lines (the contour shows filled: fill.png), cuts with a right click
# (cut.png), chooses the seam tool (on a key given to the copy), types 1.5 (cm) and
# Enter and clicks the bottom edge (seam.png), saves with Ctrl+S and quits;
# gtz-roundtrip reports the piece and its seam records. A second start opens
# the saved file (reopened.png) and plots it with the quick bar's plot button
# and the plot dialog's OK (plotted.png); hp2xx draws the plot file as
# plot.png. The program runs from a copy in OUT_DIR/program.
# Usage: scripts/demo/piece-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/piece-demo}
# A copy of the program in a scratch folder, its data root: its plot settings
# choose the HP-GL/2 driver (the program ships none, and the default driver
# name matches no driver) and leave the output folder empty, so plots go to
# its "Plot" folder.
# The copy has the plot fonts (a plot without them stops at a message box and
# writes nothing) and the seam tool on a key of its own: where its button
# stands depends on how the bars fit the window.
rm -rf "$out"; mkdir -p "$out/program/bin"
. "$(dirname "$0")/window-lib.sh"
copy_program_files "$from" "$out/program"
seam_key="Ctrl+Shift+F9"
add_program_keys "$out/program" "$seam_key = 24013"
printf '%s\n' HP A0 HPGL/2 900 -1 0 0 0 200 100000 100000 1 '' 0 0 0 4 >"$out/program/bin/plotset.ini"
build="$out/program"
. "$(dirname "$0")/demo-lib.sh"
box_rectangle
shot fill
# The right click inside the contour cuts the piece.
click $((cx + 50)) $((cy + 30)) 3
sleep 0.5
shot cut
# The seam tool by its key; 1.5 (the file's unit is the centimetre) and
# Enter, then a click on the bottom edge gives that edge 15 mm.
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key "$(keyname "$seam_key")"; sleep 0.5
xdotool mousemove $((cx + 100)) $((cy + 40)); sleep 0.3
xdotool type --delay 100 1.5; xdotool key Return; sleep 0.3
click $((cx + 100)) $((cy + 120)) 1
sleep 0.5
shot seam
demo_finish
# A second start shows the saved piece and plots it.
demo_open "$out/demo.gtz" "$out/program2.log"
shot reopened
click $((X + 210)) $((Y + 37)) 1; sleep 1.5
xdotool key Return; sleep 2
shot plotted
# The box that says where the plot went.
xdotool key Return; sleep 0.5
demo_quit
plot=$(find "$out/program/bin/Plot" -type f 2>/dev/null | head -1)
[ -n "$plot" ] || { echo "no plot file"; exit 1; }
echo "plot file: ${plot#"$out"/} ($(wc -c <"$plot") bytes)"
hp2xx -q -m png -f "$out/plot.png" "$plot" && echo "hp2xx drew $out/plot.png"
# The two largest pen-down runs: the cut line round the piece outline (the
# cut line 10 mm wider on each side, 25 mm taller: 10 mm and the 15 mm edge).
python3 - "$plot" <<'PY'
import re, sys
text = open(sys.argv[1], 'rb').read().decode('latin1')
runs, run = [], []
for op, args in re.findall(r'(PU|PD)([-\d,]*)', text):
    nums = [int(v) for v in args.split(',') if v]
    points = list(zip(nums[::2], nums[1::2]))
    if op == 'PU':
        if len(run) > 1: runs.append(run)
        run = points[-1:]
    else:
        run += points
if len(run) > 1: runs.append(run)
def size(r):
    xs = [p[0] for p in r]; ys = [p[1] for p in r]
    return (max(xs) - min(xs)) / 40.0, (max(ys) - min(ys)) / 40.0
for r in sorted(runs, key=lambda r: -size(r)[0] * size(r)[1])[:2]:
    print('plotted run %.1f x %.1f mm' % size(r))
PY
