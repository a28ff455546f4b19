#!/usr/bin/env bash
# The fixed bars in a 1600 x 1000 window: the three tool bars side by side
# with every group shown (bars.png); then each group that holds more than
# one tool, its fly-out opened by resting the pointer on its button
# (<bar>-<n>.png), its last tool clicked there (the prompt line names it in
# <bar>-<n>-chosen.png); the View and Options menus with the display and
# dialog switches (view-menu.png, options-menu.png).
# Usage: scripts/demo/tool-groups-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
# Button places: BAR_X (the design bar's column, then every COL_STEP pixels),
# FIRST_Y (the first button), STEP (between buttons); the 1600 x 1000 defaults.
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/tool-groups-demo}
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1000; sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
bar_x=${BAR_X:-21}; col_step=${COL_STEP:-43}; first_y=${FIRST_Y:-64}; step=${STEP:-31}
shot bars
# bar column, its name, the buttons whose groups hold several tools and
# each group's size.
groups() {
  local col=$1 name=$2; shift 2
  local x=$((X + bar_x + col * col_step)) spec n size y
  for spec in "$@"; do
    n=${spec%:*}; size=${spec#*:}
    y=$((Y + first_y + n * step))
    xdotool mousemove $((x + 200)) "$y"; sleep 0.3
    xdotool mousemove "$x" "$y"; sleep 1.5
    shot "$name-$n"
    # The row opens over the button, its tools 35 pixels apart: its last tool.
    click $((x + 35 * (size - 1))) "$y" 1
    xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.5
    shot "$name-$n-chosen"
  done
}
groups 0 design 0:8 1:4 3:5 4:2 5:2 7:2 9:3 12:2 14:4 15:5 16:2
groups 1 pattern 1:2 3:2 4:4 8:3 11:2 13:2 14:2 18:2 19:2
groups 2 grading 1:2 4:2 6:3 7:2 9:4
xdotool key Escape; sleep 0.3
xdotool key alt+v; sleep 0.8
shot view-menu
xdotool key Escape; sleep 0.3
xdotool key alt+o; sleep 0.8
shot options-menu
xdotool key Escape; sleep 0.3
demo_finish
[ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
