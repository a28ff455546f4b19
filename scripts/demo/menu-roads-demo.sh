#!/usr/bin/env bash
# Every item of the File, Edit, Pieces, Sizes and Help menus (those the
# switch-roads demo does not walk) chosen once in the real program on a fresh
# profile under a virtual X display with a window manager. The menu opens by
# its Alt+letter and the item is clicked where it lies: the keyboard's Down
# passes over disabled items, so the item's place comes from the language
# file's menu (rows of one height, separators of another, both measured on
# the open menus). Before the items the program is brought into a state in
# which they are enabled: the file open (a recent file), two pieces boxed
# with the piece-selection tool after the piece positions were remembered,
# copied, pasted twice and one paste undone (an undo and a redo step, a
# clipboard) and boxed again. An item
# still disabled there is tried again on the file just opened (Safe recovery
# wants a document without changes). Some items get a preparation of their
# own: Copy pieces two pieces boxed on a program started with an empty
# clipboard (Copy changes nothing on the screen: the Ctrl+V after it must
# show the pieces), Show/hide and Delete shadows the boxed pieces with
# shadows made for them (Pieces > Create shadows), Save to the picture
# library and Copy as bitmap a craft picture chosen (the craft picture tool
# boxes a drafting text and frames it; the copy is checked on the clipboard,
# which must offer a picture afterwards and none before). An item is reached when choosing it
# changes the screen (a window opened, the work area, the title or the status
# line changed) or ends the program (Exit); each result is kept as
# menu-<id>.png. Windows the item opened are closed with Esc and, where Esc
# keeps them open (the digital input window keeps it for its own tools), by
# the window manager (Alt+F4); when the screen is not as prepared afterwards
# the program is started again. The report lists every item with "reached",
# "NOT REACHED" or "disabled" and ends with the counts (the script fails when
# an enabled item reached nothing).
# Usage: scripts/demo/menu-roads-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24"); MENU_ITEMS="id ..."
#   walks only those items.
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/menu-roads-demo}
lan=${LANGUAGE_FILE:-resources/GTZ_En.LAN}
demo_file=${DEMO_FILE:-tests/fixtures/gtz/every-kind.gtz}
rm -rf "$out"; mkdir -p "$out/program/bin"
cp "$from/bin/vl-gtz" "$from"/bin/*.LAN "$from/bin/plotter.lst" "$out/program/bin/"
cp "$from/bin/Splash.png" "$from"/bin/*.fnt "$out/program/bin/" 2>/dev/null || true
build="$out/program"
# A profile of its own: no earlier run's settings or recent files apply.
export HOME="$out/home"; mkdir -p "$HOME"
export XDG_CONFIG_HOME="$HOME/.config"
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
grab="$(dirname "$0")/xgrab.py"
kill_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
screen() {
  sleep 0.5
  python3 "$grab" "$out/screen.tmp.png"
  sha1sum <"$out/screen.tmp.png" | cut -c1-40
}
focus() { xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.2; }
# The newest visible window of the program other than the main one: $popup
# and its geometry as PX, PY, PWIDTH, PHEIGHT (empty when none).
# Waits up to 3 s for it.
popup=""
find_popup() {  # window to pass over
  popup=""
  local w
  for _ in $(seq 1 15); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      [ "$w" = "$win" ] || [ "$w" = "${1:-}" ] || popup=$w
    done
    [ -n "$popup" ] && break
    sleep 0.2
  done
  [ -n "$popup" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$popup" | sed 's/^/P/')"
}
# Whether the row under the pointer shows highlighted (an enabled item does,
# a disabled one stays plain).
row_lit() {  # x y width height
  python3 "$grab" "$out/row.tmp.png" "$1" "$2" "$3" "$4"
  python3 - "$out/row.tmp.png" <<'EOF'
import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
pos, idat, w, h = 8, b'', 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR': w, h = struct.unpack('>II', body[:8])
    if kind == b'IDAT': idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
stride = 1 + 3 * w
lit = 0
for y in range(h):
    row = raw[y * stride + 1:(y + 1) * stride]
    for x in range(0, len(row), 3):
        r, g, b = row[x], row[x + 1], row[x + 2]
        if b > 150 and r < 120 and b - r > 60: lit += 1
sys.exit(0 if lit > w * h // 4 else 1)
EOF
}
# The piece-selection tool (the second bar's arrow), a box over the pieces it holds.
box_pieces() {
  xdotool mousemove "$select_x" "$select_y" click 1; sleep 0.4
  xdotool mousemove $((X + 140)) $((Y + 70)) mousedown 1; sleep 0.2
  xdotool mousemove $((X + 800)) $((Y + 500)); sleep 0.2
  xdotool mousemove $((X + 1500)) $((Y + 900)); sleep 0.2
  xdotool mouseup 1; sleep 0.6
}
# The craft picture tool (the design bar's last group) gathers the drafting
# text above the first piece by a box from an empty spot and frames it: a
# picture is chosen.
choose_picture() {
  xdotool mousemove $((X + piclib_x)) $((Y + piclib_y)); sleep 0.2; xdotool click 1; sleep 0.5
  xdotool mousemove $((X + text_left)) $((Y + text_top)); sleep 0.3
  xdotool mousedown 1; sleep 0.3
  xdotool mousemove $((X + text_left + 40)) $((Y + text_top + 20)); sleep 0.3
  xdotool mousemove $((X + text_left + 80)) $((Y + text_top + 40)); sleep 0.3
  xdotool mouseup 1; sleep 0.5
  xdotool mousemove $((X + text_left + 300)) $((Y + text_top + 10)); sleep 0.3; xdotool click 3; sleep 0.8
}
# Whether the clipboard offers a picture (Copy as bitmap changes nothing on
# the screen).
clipboard_picture() {
  python3 - <<'PY'
import sys, tkinter
root = tkinter.Tk(); root.withdraw()
try:
    targets = root.selection_get(selection='CLIPBOARD', type='TARGETS')
except tkinter.TclError:
    sys.exit(1)
sys.exit(0 if 'image/' in str(targets) else 1)
PY
}
# Starts the program on a fresh copy of the file; "full" also makes the
# selection, the undo and redo steps, the clipboard and the remembered
# positions; "boxed" only the selection (nothing on the clipboard);
# "shadows" the selection with shadows made for it; "picture" a craft
# picture chosen. Sets $ready to the screen so prepared.
start() {  # full|plain|boxed|shadows|picture
  [ -n "${pid:-}" ] && kill_program
  cp "$demo_file" "$out/demo.gtz"
  demo_open "$out/demo.gtz" "$out/program.log"
  xdotool windowmove "$win" 0 0 windowsize "$win" 1600 960; sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  focus
  if [ "$1" = full ]; then
    # Remember piece positions in a memory first (its undo entry would drop
    # the redo step): Tab from the dialog's default Close to a memory button.
    choose_id 24405; sleep 0.4; xdotool key Tab space; sleep 0.6
    close_windows
    box_pieces
    xdotool key ctrl+c; sleep 0.4; xdotool key ctrl+v; sleep 0.8; xdotool key ctrl+v; sleep 0.8
    xdotool key ctrl+z; sleep 0.8
    # The undo leaves nothing selected: the box again.
    box_pieces
    xdotool mousemove $((X + 700)) $((Y + 880)); sleep 0.3
  fi
  if [ "$1" = boxed ] || [ "$1" = shadows ]; then box_pieces; fi
  if [ "$1" = shadows ]; then choose_id 24523; box_pieces; fi
  [ "$1" = picture ] && choose_picture
  ready=$(screen)
  [ -e "$out/prepared-$1.png" ] || cp "$out/screen.tmp.png" "$out/prepared-$1.png"
  state=$1
}
select_x=${SELECT_X:-63}; select_y=${SELECT_Y:-84}
# The craft picture tool on the design bar (group 18); the box round the
# drafting text of every-kind.gtz.
piclib_x=${PICLIB_X:-21}; piclib_y=${PICLIB_Y:-622}; text_left=${TEXT_LEFT:-268}; text_top=${TEXT_TOP:-125}

# The items: menu letter, row (items counted), separators above, the row of
# the submenu holding it (-1 for none), the id.
mapfile -t items < <(awk '
  /^\[Menu 101\]/ { on = 1; next }
  on && /^\[/ { on = 0 }
  !on { next }
  /^POPUP / && depth == 0 { title = substr($0, 7); letter = ""; i = index(title, "&");
    if (i) letter = tolower(substr(title, i + 1, 1)); n = 0; seps = 0; depth = 1; next }
  /^ *POPUP / && depth == 1 { sub_row = n; sub_n = 0; n++; depth = 2; next }
  /^ *END/ { depth--; next }
  depth == 1 && /^ *SEPARATOR/ { seps++; next }
  depth == 1 && /^ *ITEM / { split($0, f, " ");
    if (letter != "v" && letter != "o") print letter " " n " " seps " -1 " f[2]; n++; next }
  depth == 2 && /^ *ITEM / { split($0, f, " ");
    if (letter != "v" && letter != "o") print letter " " sub_row " " seps " " sub_n " " f[2]; sub_n++ }
' "$lan")
# Rows and separators measured: the Help menu holds one row; the File menu
# its rows (the recent-file row stands for the one file opened) and separators.
start plain
focus; xdotool key alt+h; sleep 0.6; find_popup; row=$PHEIGHT; xdotool key Escape; sleep 0.3
file_rows=0; file_seps=0
for it in "${items[@]}"; do
  read -r l n s sr id <<<"$it"
  if [ "$l" = f ] && [ "$sr" -lt 0 ]; then file_rows=$((n + 1)); file_seps=$s; fi
done
focus; xdotool key alt+f; sleep 0.6; find_popup
sep=$(( (PHEIGHT - file_rows * row) / file_seps )); xdotool key Escape; sleep 0.3
echo "menu rows $row px, separators $sep px" >"$out/report.txt"

reached=0; missed=0; disabled=0
verdict() {  # id, road, word
  case $3 in reached) reached=$((reached + 1));; disabled*) disabled=$((disabled + 1));; *) missed=$((missed + 1));; esac
  printf '%-7s %-40s %s\n' "$1" "$2" "$3" | tee -a "$out/report.txt"
}
# Opens the menu and rests on the item; 0 when it shows enabled there.
point_at() {  # letter, row, separators, submenu row
  focus; xdotool key "alt+$1"; sleep 0.6
  find_popup || return 1
  local top=$((PY + $2 * row + $3 * sep)) menu=$popup
  # Two moves: a menu opened under a still pointer highlights nothing.
  xdotool mousemove $((PX + 60)) $((top + row / 2)); sleep 0.2
  xdotool mousemove $((PX + 40)) $((top + row / 2)); sleep 0.5
  if [ "$4" -ge 0 ]; then
    sleep 0.5
    find_popup "$menu" || return 1
    top=$((PY + $4 * row))
    xdotool mousemove $((PX + 60)) $((top + row / 2)); sleep 0.2
    xdotool mousemove $((PX + 40)) $((top + row / 2)); sleep 0.5
  fi
  item_x=$((PX + 40)); item_y=$((top + row / 2))
  row_lit "$((PX + 4))" "$((top + 2))" "$((PWIDTH - 8))" "$((row - 4))"
}
# Closes what the item opened: Esc, then the window manager's close.
close_windows() {
  local active tries
  for tries in 1 2 3 4; do
    kill -0 "$pid" 2>/dev/null || return 0
    active=$(xdotool getactivewindow 2>/dev/null || echo "$win")
    [ "$active" = "$win" ] && return 0
    xdotool key Escape; sleep 0.7
    [ "$(xdotool getactivewindow 2>/dev/null || echo "$win")" = "$active" ] || continue
    xdotool key alt+F4; sleep 0.7
    echo "  Esc kept window $active open; closed by the window manager" >>"$out/report.txt"
  done
}
# The pointer at rest over an empty corner of the work area.
rest() { xdotool mousemove $((X + 1400)) $((Y + 860)); sleep 0.3; }
# Chooses the item ID by its place (for the preparation).
choose_id() {
  local it l n s sr id
  for it in "${items[@]}"; do
    read -r l n s sr id <<<"$it"
    [ "$id" = "$1" ] || continue
    point_at "$l" "$n" "$s" "$sr" || true
    xdotool click 1; sleep 0.8
  done
}
state=changed
for it in "${items[@]}"; do
  read -r letter n seps subrow id <<<"$it"
  [ -n "${MENU_ITEMS:-}" ] && [[ " $MENU_ITEMS " != *" $id "* ]] && continue
  road="Alt+${letter^^}, row $n"; [ "$subrow" -ge 0 ] && road="$road, submenu row $subrow"
  # The items that need more than the common preparation get their own.
  case $id in
    24210) preps="boxed boxed";;
    24524 | 24525) preps="shadows shadows";;
    24456 | 24522) preps="picture picture";;
    *) preps="full full plain";;
  esac
  if ! kill -0 "$pid" 2>/dev/null || [ "$state" != "${preps%% *}" ]; then start "${preps%% *}"; fi
  tried=""
  # Each preparation gets two tries (a submenu may open late).
  for prep in $preps; do
    [ "$state" = "$prep" ] || start "$prep"
    rest
    before=$(screen)
    if point_at "$letter" "$n" "$seps" "$subrow"; then tried=$prep; break; fi
    xdotool key Escape Escape; sleep 0.3
    [ "$subrow" -ge 0 ] && { xdotool key Escape; sleep 0.2; }
  done
  if [ -z "$tried" ]; then
    verdict "$id" "$road" "disabled (after both preparations)"
    continue
  fi
  # Copy as bitmap is checked on the clipboard, which holds no picture before.
  picture_before=no
  if [ "$id" = 24522 ] && clipboard_picture; then picture_before=yes; fi
  xdotool click 1; sleep 0.3
  # Off the bars, where a resting pointer opens a fly-out row.
  rest; sleep 1.2
  if ! kill -0 "$pid" 2>/dev/null; then
    verdict "$id" "$road" reached
    echo "  the program ended" >>"$out/report.txt"
    continue
  fi
  after=$(screen)
  shot "menu-$id"
  ok=NOT\ REACHED; [ "$after" != "$before" ] && ok=reached
  # Copy changes nothing on the screen: a paste after it, on a program
  # started with an empty clipboard, shows the copied pieces.
  if [ "$id" = 24210 ] && [ "$ok" != reached ]; then
    focus; xdotool key ctrl+v; sleep 1; rest
    [ "$(screen)" != "$before" ] && ok=reached && road="$road, then Ctrl+V"
    shot "menu-$id-pasted"
  fi
  if [ "$id" = 24522 ] && [ "$ok" != reached ] && [ "$picture_before" = no ] && clipboard_picture; then
    ok=reached; road="$road (a picture on the clipboard)"
  fi
  [ "$tried" = plain ] && road="$road (file just opened)"
  verdict "$id" "$road" "$ok"
  close_windows
  # A later item starts from the prepared state again.
  if ! kill -0 "$pid" 2>/dev/null || [ "$(screen)" != "$ready" ] || [ "$state" != full ]; then state=changed; fi
done
printf '%d reached, %d not reached, %d disabled\n' "$reached" "$missed" "$disabled" | tee -a "$out/report.txt"
rm -f "$out"/*.tmp.png
kill_program
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
[ "$missed" -eq 0 ]
