#!/usr/bin/env bash
# A pattern maker's first day in the real program, under a virtual X display
# with a window manager, on a fresh profile (a copy of the program in
# OUT_DIR/program, HOME in OUT_DIR/home): a 24 x 42 cm rectangle drafted with
# typed values and cut into a piece, a notch typed into the notch dialog and
# taken with Enter, sizes S and L beside the base (renamed M), the top right
# corner graded 1 cm out and in through the point-grading table, the file
# saved, plotted (the plotter chosen when the program asks), the cut piece
# sheet previewed, the style exported as AAMA/ASTM and imported back (the
# export folder listed before and after), the file opened again, a line
# drafted, the program killed with SIGKILL and started again: the recovery
# points are offered at once, the recovered style saves. Screenshots of each
# step; the report names the files and what gtz-roundtrip reads from them.
# The clicks are at places of the default layout on a 1600 x 1000 screen.
# Usage: scripts/demo/first-day-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
from=${1:-build/rel}
out=${2:-/tmp/first-day-demo}
here=$(dirname "$0")
rm -rf "$out"; mkdir -p "$out/program/bin" "$out/home" "$out/exchange"
for f in vl-gtz gtz-roundtrip GTZ_Chs.LAN GTZ_En.LAN Splash.png plotter.lst HZ_BIG5.fnt HZ_GB.fnt english.fnt thai.fnt; do
  [ -e "$from/bin/$f" ] && cp "$from/bin/$f" "$out/program/bin/"
done
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & sleep 1; fi
export QT_QPA_PLATFORM=xcb HOME="$out/home"
. "$here/window-lib.sh"
program="$out/program/bin/vl-gtz"
. "$here/session-lib.sh"
start
shot 01-start
# Drafting: a box drag with the pen opens the rectangle's size dialog.
drag 500 360 900 600
dialog_at Rectangle
xdotool key ctrl+a; xdotool type --delay 50 24; key Tab; xdotool key ctrl+a; xdotool type --delay 50 42
shot 02-rectangle-typed
key Return
# The scissors box the four lines; a right click inside makes the piece.
focus; key w
drag 470 330 775 815
click 620 570 3
shot 03-piece
# The notch tool from the piece bar's fly-out; a click on the top left
# corner opens its dialog, 10 (cm) typed into the base row's distance.
xdotool mousemove 63 210; sleep 1; click 66 210
click 500 361
dialog_at Notch
click $((X + 111)) $((Y + 23))
xdotool type --delay 80 10; sleep 0.3
shot 04-notch-typed
key Return
kill -0 "$pid" || { echo "the program ended on Enter in the notch dialog"; exit 1; }
shot 05-notch-enter
key Return
key Escape; key Escape
xdotool mousemove 1200 900; sleep 0.5
shot 06-notch
# Sizes: S left of the base, the base renamed M, L right of it.
focus; key ctrl+e
dialog_at "Size table"
click $((X + 131)) $((Y + 3)); xdotool type --delay 80 S; key Return
click $((X + 292)) $((Y + 3)); xdotool key ctrl+a BackSpace; xdotool type --delay 80 M; key Return
click $((X + 369)) $((Y + 3)); xdotool type --delay 80 L; key Return
shot 07-sizes
click $((X + 1043)) $((Y + 422))
# Grading: the point-grading table (quick bar), the top right corner, -1 and
# 1 cm in X typed for S and L, each written by its Enter.
click 533 38
click 741 361
click 204 268; xdotool type --delay 80 -- -1; key Return
xdotool type --delay 80 1; key Return
xdotool mousemove 1200 800; sleep 0.5
shot 08-graded
focus; key ctrl+s
dialog_at "Save Document As"
xdotool key ctrl+a; xdotool type --delay 20 "$out/home/block.gtz"; key Return; sleep 1
# The plot: the program asks for a plotter first (HP-GL/2 chosen), then says
# where the plot file went.
focus; click 212 40; sleep 1
dialog_at Plot
shot 09-plot-dialog
key Return; sleep 1.5
shot 10-no-plotter-yet
key Return; sleep 1
dialog_at Plotter
click 855 248; click 770 371
shot 11-plotter-chosen
click 843 711; sleep 2
shot 12-plot-went
key Return
# The cut piece sheet's preview.
focus; key alt+f; key i; sleep 1; key alt+r; sleep 3
dialog_at "Print Preview"
shot 13-cut-piece-sheet-preview
key Escape; sleep 1
focus
shot 14-after-preview
# AAMA/ASTM export into a folder of its own, then the import of it.
key alt+f; key f; sleep 1
dialog_at "Export ASTM"
xdotool key ctrl+a; xdotool type --delay 20 "$out/exchange/block.dxf"; key Return; sleep 1
key Return; sleep 2
(cd "$out/exchange" && ls -l --time-style=+%T .) >"$out/exchange-before.txt"
focus; key alt+f; key m; sleep 1
xdotool type --delay 20 "$out/exchange/block.dxf"; key Return; sleep 3
drag 1565 75 900 500
xdotool mousemove 1200 800; sleep 0.5
shot 15-imported
(cd "$out/exchange" && ls -l --time-style=+%T .) >"$out/exchange-after.txt"
# The saved file again, a line drafted, then SIGKILL in the middle of work.
focus; key ctrl+o; sleep 1; key alt+n; sleep 1
xdotool type --delay 20 "$out/home/block.gtz"; key Return; sleep 2
click 21 115
click 950 300; click 1150 300; click 1150 500; click 1150 500 3; sleep 1.5
shot 16-line-drafted
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
start
dialog_at "Safe recovery"
shot 17-recovery-offered
key Return; sleep 2
shot 18-recovered
focus; key ctrl+s; sleep 1
dialog_at "Save Document As"; key Return; sleep 1; key alt+y; sleep 1.5
shot 19-saved-after-recovery
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "export folder before and after the import:"
diff "$out/exchange-before.txt" "$out/exchange-after.txt" && echo "  unchanged: $(tr '\n' ' ' <"$out/exchange-after.txt")"
plot=$(find "$out/program/bin/Plot" -type f 2>/dev/null | head -1)
echo "plot file: ${plot:-none}"
"$out/program/bin/gtz-roundtrip" "$out/home/block.gtz" "$out/again.gtz" | grep -v '^peak'
ls "$out"/*.png
