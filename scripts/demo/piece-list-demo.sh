#!/usr/bin/env bash
# The piece list bar in the real program under a virtual X display: makes six
# regular pieces (Pieces, Make a regular piece; height and width typed, OK),
# chooses the third in the list on the right (list-right.png), shows the
# rulers and opens the piece data window on it (piece-data.png; "..." shows its
# size data: piece-data-full.png), moves the list
# to the top through the system settings (list-top.png), then imports the
# AAMA shirt and brings its first piece into the work area (import.png).
# Usage: scripts/demo/piece-list-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/piece-list-demo}
. "$(dirname "$0")/demo-lib.sh"
# The main window shows once the splash is gone.
main=""
for _ in $(seq 1 100); do
  main=$(xdotool search --onlyvisible --name "VL-GTZ" 2>/dev/null | head -1 || true)
  [ -n "$main" ] && break
  sleep 0.2
done
sleep 1
for i in 1 2 3 4 5 6; do
  xdotool windowfocus "$main" 2>/dev/null || true; sleep 0.3
  xdotool key alt+p; sleep 0.5; xdotool key e; sleep 1
  xdotool type --delay 20 "$((10 + 4 * i))"; xdotool key Tab
  xdotool type --delay 20 "$((30 - 3 * i))"; xdotool key Return; sleep 0.8
done
# The list stands at the right edge of the main window: its third row.
main=$(xdotool search --onlyvisible --name "VL-GTZ" | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
listx=$((X + WIDTH - 40))
top=${LIST_TOP:-75}
echo "window $X,$Y ${WIDTH}x$HEIGHT; click at $listx,$((Y + top + 62 * 2 + 20))"
click "$listx" $((Y + top + 62 * 2 + 20)) 1
sleep 1
shot list-right
# View, Rulers; Pieces, Piece data: the rulers along the view and the piece
# data window on the chosen piece.
xdotool windowfocus "$main" 2>/dev/null || true; sleep 0.3
xdotool key alt+v; sleep 0.5; xdotool key r; sleep 1
xdotool key alt+p; sleep 0.5; xdotool key d; sleep 1.5
shot piece-data
data=$(xdotool search --onlyvisible --name "纸样资料|Piece Information" 2>/dev/null | head -1 || true)
# "..." (at the window's lower left) shows the size data below the buttons.
if [ -n "$data" ]; then
  eval "$(xdotool getwindowgeometry --shell "$data" | sed 's/^/D/')"
  click $((DX + 49)) $((DY + 500)) 1; sleep 1
  shot piece-data-full
fi
# Escape in the window closes it.
[ -n "$data" ] && xdotool windowfocus "$data" 2>/dev/null || true
sleep 0.3; xdotool key Escape; sleep 0.5
# File, Open AAMA/ASTM file: the shirt's two pieces wait in the list; the
# first one chosen comes into the work area.
xdotool windowfocus "$main" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+s; sleep 1.5
xdotool key alt+f; sleep 0.5; xdotool key m; sleep 2
xdotool type --delay 20 "$PWD/tests/fixtures/dxf/aama-shirt.dxf"; sleep 0.3
xdotool key Return; sleep 3
shot import-waiting
main=$(xdotool search --onlyvisible --name "VL-GTZ" | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
listx=$((X + WIDTH - 40))
click "$listx" $((Y + top + 20)) 1
sleep 1
shot import
# Options, System settings: the interface page's list side, Top.
xdotool key alt+o; sleep 0.5; xdotool key s; sleep 2
# The Top radio and OK where the sheet opens on a 1280 x 1024 screen.
click 499 429 1
shot sheet
click 711 636 1
sleep 1.5
shot list-top
echo "screenshots in $out"
demo_quit_unsaved() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
demo_quit_unsaved
