#!/usr/bin/env bash
# Every tool inside a fly-out group of the three side tool bars, chosen once
# by the mouse in the real program on a fresh profile under a virtual X
# display with a window manager: before each choice another tool (the
# eraser) is made current; then the pointer rests on the group's button until
# its row opens over it (flyout-<bar>-<group>.png) and the tool is clicked in
# the row. The group's button keeps showing the group's first tool, and some
# tools write no prompt before their first click, so the row is opened again
# and read: the chosen tool shows checked in it. A choice that leaves the row
# as it was, or as another tool of its group left it (the wrong tool of the
# row), reached nothing. The groups are read from the bars' own table
# (src/settings/FixedToolBars.cpp), so a command moved into a group is
# walked without editing this script. The row with each chosen tool is kept
# as <command>.png; the report lists every fly-out command with "reached" or
# "NOT REACHED" and ends with the counts (the script fails when one is not
# reached).
# Usage: scripts/demo/flyout-roads-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
# Button places: BAR_X (the design bar's column, then every COL_STEP pixels),
# FIRST_Y (the first button), STEP (between buttons), ROW_STEP (between the
# tools of an open row); the 1600 x 1000 defaults.
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/flyout-roads-demo}
bars_table=${FIXED_BARS:-src/settings/FixedToolBars.cpp}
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
bar_x=${BAR_X:-21}; col_step=${COL_STEP:-43}; first_y=${FIRST_Y:-64}; step=${STEP:-31}; row_step=${ROW_STEP:-35}
# Rests on the group's button at (x, y) until its row opens; the row of
# `size` tools read as a hash (and kept as $out/row.tmp.png).
open_row() {  # x, y, size
  xdotool mousemove $(($1 + 200)) "$2"; sleep 0.3
  xdotool mousemove "$1" "$2"; sleep 1.5
  python3 "$grab" "$out/row.tmp.png" $(($1 - 20)) $(($2 - 18)) $((row_step * $3 + 10)) 36
  sha1sum <"$out/row.tmp.png" | cut -c1-40
}
# "column group index size command" for every tool of a group of several, the
# columns 0 (design), 1 (pattern) and 2 (grading) in the bars' order.
mapfile -t rows < <(python3 - "$bars_table" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
column = 0
for bar in ("ID_DESIGN_BAR", "ID_PATTERN_BAR", "ID_GRADING_BAR"):
    start = text.index("{" + bar + ",")
    body = text[text.index("{{", start):]
    depth, end = 0, 0
    for i, c in enumerate(body):
        depth += c == "{"
        depth -= c == "}"
        if depth == 0:
            end = i
            break
    groups = re.findall(r"\{([^{}]*)\}", body[1:end])
    for g, group in enumerate(groups):
        ids = [s.strip() for s in group.split(",") if s.strip()]
        if len(ids) > 1:
            for k, name in enumerate(ids):
                if k:
                    print(column, g, k, len(ids), name)
    column += 1
EOF
)
[ "${#rows[@]}" -gt 0 ] || { echo "no fly-out groups read from $bars_table"; exit 1; }
reached=0; missed=0
: >"$out/report.txt"
shot_groups=""
seen=""
for row in "${rows[@]}"; do
  read -r col group index size name <<<"$row"
  x=$((X + bar_x + col * col_step)); y=$((Y + first_y + group * step))
  xdotool windowfocus "$win" 2>/dev/null || true
  xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.2
  xdotool key Escape; sleep 0.2; xdotool key e; sleep 0.5
  before=$(open_row "$x" "$y" "$size")
  case " $shot_groups " in *" $col-$group "*) ;; *) shot "flyout-$col-$group"; shot_groups="$shot_groups $col-$group";; esac
  # The row lies over the button, its tools ROW_STEP apart.
  click $((x + row_step * index)) "$y" 1
  xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.5
  after=$(open_row "$x" "$y" "$size")
  cp "$out/row.tmp.png" "$out/$name.png"
  xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.3
  [ "$index" -eq 1 ] && seen=""
  if [ "$before" != "$after" ] && [[ " $seen " != *" $after "* ]]; then verdict=reached; reached=$((reached + 1))
  else verdict="NOT REACHED"; missed=$((missed + 1)); fi
  seen="$seen $after"
  printf '%-36s bar %d group %-2d tool %d of %d  %s\n' "$name" "$col" "$group" $((index + 1)) "$size" "$verdict" |
    tee -a "$out/report.txt"
done
printf '%d reached, %d not reached\n' "$reached" "$missed" | tee -a "$out/report.txt"
rm -f "$out"/*.tmp.png
kill "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
[ "$missed" -eq 0 ]
