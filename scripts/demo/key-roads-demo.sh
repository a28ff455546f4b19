#!/usr/bin/env bash
# Every tool command that the command table (docs/commands.md) gives a key,
# keyed once in the real program on a fresh profile under a virtual X
# display with a window manager: before each key another tool is made
# current, then the key is pressed, and the tool bars and the prompt line are
# read before and after (a region of the screen each). A command whose key
# changes neither reached nothing. Each tool's state is kept as
# <command>.png; the report lists every command with "reached" or "NOT
# REACHED" and ends with the counts (the script fails when one is not
# reached).
# Usage: scripts/demo/key-roads-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/key-roads-demo}
table=${COMMAND_TABLE:-docs/commands.md}
rm -rf "$out"; mkdir -p "$out/program/bin"
# A copy of the program: no earlier run's settings apply.
cp "$from/bin/vl-gtz" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$out/program/bin/" 2>/dev/null || true
build="$out/program"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 960; sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
grab="$(dirname "$0")/xgrab.py"
# The three tool bars on the left and the prompt line at the bottom.
state() {
  # A move over the work area lets the current tool write its prompt.
  xdotool mousemove_relative 3 0; sleep 0.2; xdotool mousemove_relative -- -3 0; sleep 0.3
  python3 "$grab" "$out/bars.tmp.png" "$X" "$((Y + 40))" 140 "$((HEIGHT - 40))"
  python3 "$grab" "$out/prompt.tmp.png" "$X" "$((Y + HEIGHT - 26))" 700 26
  cat "$out/bars.tmp.png" "$out/prompt.tmp.png" | sha1sum | cut -c1-40
}
# Tool commands with a key and a place on a tool bar, or a tool key of their
# own (the "as ..." rows are menu twins of a toolbar command: keyed once).
mapfile -t rows < <(awk -F'|' 'NR > 4 {
    for (i = 2; i <= 9; ++i) gsub(/^ +| +$/, "", $i)
    if ($2 ~ /^ID_TOOL_/ && $7 != "" && $8 !~ /^as /) print $2 " " $7
  }' "$table")
# Over the work area, where the current tool shows its prompt.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3
reached=0; missed=0
: >"$out/report.txt"
for row in "${rows[@]}"; do
  name=${row%% *}; key=${row#* }
  # Another tool first: the eraser, or the pen for the eraser's own key.
  home=e; [ "$name" = ID_TOOL_ERASER ] && home=f
  xdotool windowfocus "$win" 2>/dev/null || true
  xdotool key Escape; sleep 0.2; xdotool key "$home"; sleep 0.5
  before=$(state)
  xdotool key "$(keyname "$key")"; sleep 0.6
  after=$(state)
  shot "$name"
  if [ "$before" != "$after" ]; then verdict=reached; reached=$((reached + 1))
  else verdict="NOT REACHED"; missed=$((missed + 1)); fi
  printf '%-32s %-10s %s\n' "$name" "$key" "$verdict" | tee -a "$out/report.txt"
  xdotool key Escape; sleep 0.2
done
printf '%d reached, %d not reached\n' "$reached" "$missed" | tee -a "$out/report.txt"
rm -f "$out"/*.tmp.png
kill "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
[ "$missed" -eq 0 ]
