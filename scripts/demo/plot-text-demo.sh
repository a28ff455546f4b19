#!/usr/bin/env bash
# Plots a piece named in Chinese in the real program under a virtual X
# display: a copy of the program in its own folder (so the plot settings and
# the plot folder are its own) set to "HPGL_VL"; a rectangle drawn and cut into
# a piece, the piece information dialog answered with the name "前片A1"; the
# "绘图" button of the quick toolbar clicked (at PLOT_X, PLOT_Y from the window's
# top left, found on toolbar.png: the sixth button), the plot dialog confirmed
# and the box naming the plot file closed (plotted.png). hp2xx renders
# the plot file's page to plot.png.
# Usage: scripts/demo/plot-text-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/plot-text-demo}
rm -rf "$out/prog"
mkdir -p "$out/prog/bin"
# The program and what lies beside it (language files, fonts, plotter list).
find "$source_build/bin" -maxdepth 1 -type f ! -perm -u+x -exec cp {} "$out/prog/bin/" \;
cp "$source_build/bin/vl-gtz" "$source_build/bin/gtz-roundtrip" "$out/prog/bin/"
# plotset.ini: plotter, paper, driver, width, length, margins, joining marks,
# corrections, orientation, output folder (empty: the plot folder), outline
# text, pause, order, quality.
printf '%s\r\n' "VL" "A0" "HPGL_VL" 900 -1 0 0 0 0 100000 100000 1 "" 0 0 0 0 >"$out/prog/bin/plotset.ini"
build="$out/prog"
. "$(dirname "$0")/demo-lib.sh"
# The program is slow under the sanitizers: every step waits for the
# windows it opens or closes rather than for a fixed time.
windows() { { xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true; } | wc -l; }
wait_windows() {
  for _ in $(seq 1 300); do [ "$(windows)" -eq "$1" ] && { sleep 0.5; return 0; }; sleep 0.2; done
  echo "no $1 windows"; return 1
}
wait_windows 1
# The splash screen may have been the first window: the main one by name.
win=$(xdotool search --onlyvisible --name "VL-GTZ" | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
rectangle_dialog_opened() { wait_windows 2; }
rectangle_dialog_closed() { wait_windows 1; sleep 2; }
box_rectangle
sleep 1
# A right click cuts, a second one ends the piece: the piece information
# dialog asks for the name (typed a character at a time: xdotool drops some
# of a run of Chinese characters).
click $((cx + 50)) $((cy + 30)) 3
sleep 3
click $((cx + 50)) $((cy + 30)) 3
wait_windows 2
xdotool key ctrl+a; sleep 0.3
for ch in 前 片 A 1; do xdotool type --delay 200 "$ch"; sleep 0.7; done
shot named
xdotool key Return
wait_windows 1
shot piece
# The "绘图" button, then OK in the plot dialog.
click $((X + ${PLOT_X:-209})) $((Y + ${PLOT_Y:-38})) 1
wait_windows 2
shot dialog
xdotool key Return
# The dialog goes and the box that says where the plot went comes: it is
# closed once it shows.
sleep 1
wait_windows 2
shot plotted
xdotool key Return
wait_windows 1
demo_finish || true
plot=$(ls -t "$out/prog/bin/Plot/"* 2>/dev/null | head -1)
echo "plot file: $plot"
hp2xx -q -m png -f "$out/plot.png" -d 100 "$plot"
