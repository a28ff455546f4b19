#!/usr/bin/env bash
# Every switch of the frame reached by its road in the real program on a
# fresh profile under a virtual X display with a window manager: the keyed
# switches of the command table (docs/commands.md: F7, Ctrl+F, F4 ...) and
# every item of the View and Options menus of the language file, chosen by
# the keyboard (Alt+letter, Down to the item, Return) as a user without a
# mouse does. A keyed switch is reached when its key changes the window and
# the key again brings back the window as it was; a menu item when choosing
# it changes the menu's look at that item (its check mark) or the screen
# (a window opened, which Esc closes). Each state is kept as <command>.png;
# the report lists every road with "reached" or "NOT REACHED" and ends with
# the counts (the script fails when one is not reached).
# Usage: scripts/demo/switch-roads-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/switch-roads-demo}
table=${COMMAND_TABLE:-docs/commands.md}
lan=${LANGUAGE_FILE:-resources/GTZ_En.LAN}
# The keyed switches are tried on each file in turn until one shows what
# they switch (seam lines and grade points are not both in one file); the
# menus on the first.
files=(${DEMO_FILES:-tests/fixtures/gtz/every-kind.gtz tests/fixtures/gtz/graded-piece.gtz})
demo_file=${files[0]}
rm -rf "$out"; mkdir -p "$out/program/bin"
# A copy of the program: no earlier run's settings apply.
cp "$from/bin/vl-gtz" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$from"/bin/*.fnt "$out/program/bin/" 2>/dev/null || true
build="$out/program"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 960; sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
grab="$(dirname "$0")/xgrab.py"
# The whole screen (windows the road opens included), as a hash.
screen() {
  sleep 0.4
  python3 "$grab" "$out/screen.tmp.png"
  sha1sum <"$out/screen.tmp.png" | cut -c1-40
}
# The work area alone (no title, whose modified mark an exchange sets), as a hash.
view_look() {
  sleep 0.4
  python3 "$grab" "$out/view.tmp.png" "$((X + 110))" "$((Y + 60))" "$((WIDTH - 180))" "$((HEIGHT - 100))"
  sha1sum <"$out/view.tmp.png" | cut -c1-40
}
# The menu's region while it is open, as a hash.
menu_look() {
  sleep 0.4
  python3 "$grab" "$out/menu.tmp.png" "$X" "$Y" 700 600
  sha1sum <"$out/menu.tmp.png" | cut -c1-40
}
focus() { xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.2; }
reached=0; missed=0
: >"$out/report.txt"
verdict() {  # name, road, reached (0/1)
  local v="NOT REACHED"
  if [ "$3" -eq 1 ]; then v=reached; reached=$((reached + 1)); else missed=$((missed + 1)); fi
  printf '%-28s %-44s %s\n' "$1" "$2" "$v" | tee -a "$out/report.txt"
}
# Over the work area, the fitted view of the file.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3
xdotool click 2; sleep 1

# The keyed switches: the table's commands that show or hide something (the
# seam exchange F5 works on the selected pieces: the seam exchange demo).
mapfile -t keyed < <(awk -F'|' 'NR > 4 {
    for (i = 2; i <= 9; ++i) gsub(/^ +| +$/, "", $i)
    if ($2 ~ /^ID_(SHOW_|FILL_PIECES$|ALL_OR_BASE_SIZE$)/ && $7 != "") print $2 " " $7
  }' "$table")
# File, Open of a copy of FILE in the output folder; the view fitted.
open_file() {
  cp "$1" "$out/$(basename "$1")"
  focus; xdotool key ctrl+o; sleep 1.5
  xdotool type --delay 20 "$out/$(basename "$1")"; sleep 0.3
  xdotool key Return; sleep 2.5
  focus; xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); xdotool click 2; sleep 1
}
declare -A shownOn=()
for f in "${files[@]}"; do
  [ "$f" = "${files[0]}" ] || open_file "$f"
  for row in "${keyed[@]}"; do
    name=${row%% *}; key=${row#* }
    [ -n "${shownOn[$name]:-}" ] && continue
    focus
    before=$(view_look)
    xdotool key "$(keyname "$key")"
    after=$(view_look)
    xdotool key "$(keyname "$key")"
    back=$(view_look)
    if [ "$before" != "$after" ] && [ "$back" = "$before" ]; then
      shownOn[$name]=$(basename "$f")
      xdotool key "$(keyname "$key")"; sleep 0.4; shot "$name"; xdotool key "$(keyname "$key")"; sleep 0.3
    fi
  done
done
# Switches a still view of these files cannot show: the chord heights show
# while a border point is dragged, the print frame needs a printer's page.
silent="ID_SHOW_CHORD_HEIGHT ID_SHOW_PRINT_FRAME"
for row in "${keyed[@]}"; do
  name=${row%% *}; key=${row#* }
  if [ -z "${shownOn[$name]:-}" ] && [[ " $silent " == *" $name "* ]]; then
    printf '%-28s %-44s %s\n' "$name" "$key" "not shown by a still view" | tee -a "$out/report.txt"
    continue
  fi
  ok=0; [ -n "${shownOn[$name]:-}" ] && ok=1
  verdict "$name" "$key (twice) ${shownOn[$name]:-}" "$ok"
done
open_file "${files[0]}"

# The View and Options menus, item by item in the language file's order
# (the arrows skip separators; these two menus hold no submenu).
mapfile -t items < <(awk '
  /^\[Menu 101\]/ { on = 1; next }
  on && /^\[/ { on = 0 }
  !on { next }
  /^POPUP / && depth == 0 { title = substr($0, 7); letter = ""; i = index(title, "&");
    if (i) letter = tolower(substr(title, i + 1, 1)); n = 0; depth = 1; next }
  /^ *POPUP / && depth >= 1 { if (depth == 1) n++; depth++; next }
  /^ *END/ { depth--; next }
  depth == 1 && /^ *ITEM / { split($0, f, " "); id = f[2];
    if (letter == "v" || letter == "o") print letter " " n " " id; n++ }
' "$lan")
for row in "${items[@]}"; do
  read -r letter index id <<<"$row"
  road="Alt+${letter^^}, $index x Down"
  focus
  choose() {
    xdotool key "alt+$letter"; sleep 0.6
    for _ in $(seq 1 "$index"); do xdotool key Down; sleep 0.1; done
  }
  choose; look=$(menu_look); xdotool key Escape Escape; sleep 0.3
  # The default settings show only once a setting differs: seam lines off.
  if [ "$id" = 24494 ]; then focus; xdotool key F7; sleep 0.4; fi
  before=$(screen)
  choose; xdotool key Return; sleep 0.8
  after=$(screen)
  shot "menu-$id"
  opened=0; [ "$after" != "$before" ] && opened=1
  # A window the item opened closes with Esc; then the menu is looked at again.
  xdotool key Escape; sleep 0.5; focus
  choose; look2=$(menu_look); xdotool key Escape Escape; sleep 0.3
  ok=0; { [ "$look2" != "$look" ] || [ "$opened" -eq 1 ]; } && ok=1
  verdict "$id" "$road" "$ok"
  # A switch flipped goes back, so the next road starts from the first state.
  if [ "$look2" != "$look" ]; then focus; choose; xdotool key Return; sleep 0.6; xdotool key Escape; sleep 0.3; fi
done
printf '%d reached, %d not reached\n' "$reached" "$missed" | tee -a "$out/report.txt"
rm -f "$out"/*.tmp.png
kill "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
[ "$missed" -eq 0 ]
