#!/usr/bin/env bash
# Automatic pattern making in the real program under a virtual X display: a
# copy of the program gets the automatic pattern making tests' template (with a
# small picture made here) in Autodesign/demo/ and their rule library in
# RuleLib/ below its folder. demo-lib.sh opens a copy of an empty design file
# (one size, M); File, Automatic pattern making opens the template library
# (screenshot), the template is chosen, and the size table dialog shows it
# (screenshot); sizes S and L join the table by the size name's right-button
# menu, the rule library fills chest and back (screenshot), the sleeve row is
# graded by 1 cm, the slider adjusts a neck value and the preview follows
# (screenshot); OK, the template floats over the work area (screenshot), a
# click drafts it into the style (screenshot), Ctrl+S saves and gtz-roundtrip
# says what the file holds.
# Usage: scripts/demo/auto-pattern-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/auto-pattern-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
mkdir -p "$out"
# The program's copy, with the template library and the rule libraries below its folder.
build="$out/program"
rm -rf "$build"
mkdir -p "$build/bin/Autodesign/demo" "$build/bin/RuleLib"
for f in vl-gtz gtz-roundtrip GTZ_Chs.LAN GTZ_En.LAN Splash.png plotter.lst HZ_BIG5.fnt HZ_GB.fnt english.fnt thai.fnt; do
  [ -e "$source_build/bin/$f" ] && cp "$source_build/bin/$f" "$build/bin/"
done
cp tests/fuzz/corpus-tks/auto-pattern-123.tks "$build/bin/Autodesign/demo/coat.TKS"
cp tests/fuzz/corpus-srl/auto-pattern.srl "$build/bin/RuleLib/women.srl"
python3 - "$build/bin/Autodesign/demo/coat.bmp" <<'PY'
import struct, sys
w, h = 64, 48
rows = []
for y in range(h):
    r = bytearray()
    for x in range(w):
        r += bytes((200, 120 + y, 60 + 2 * x))
    r += bytes((-len(r)) % 4)
    rows.append(bytes(r))
data = b"".join(reversed(rows))
head = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
head += struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(head + data)
PY
. "$(dirname "$0")/demo-lib.sh"
# window_of NAME: sets X, Y of the visible window of that title.
window_of() {
  local w
  for _ in $(seq 1 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.2
  done
  [ -n "$w" ] || { echo "no window $1"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$w")"
}
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key alt+f; sleep 0.8
xdotool key u; sleep 2
window_of "Choose a Style"
# The library's folder in the tree, then the template in the list.
click $((X + 519)) $((Y + 2)) 1; sleep 1
click $((X + 64)) $((Y + 59)) 1
shot choose-style
click $((X + 519)) $((Y + 281)) 1; sleep 2
window_of "Automatic pattern making"
dx=$X; dy=$Y
shot auto-pattern-open
cell() { echo $((dx + 10 + 70 * $2 + 35)) $((dy + 306 + 22 * $1)); }
# Menu 873 on the size name M: append L after it, insert S before it.
read -r px py < <(cell 0 1)
click "$px" "$py" 1
click "$px" "$py" 3; sleep 0.5
xdotool key Down Down Return; sleep 0.5
xdotool type --delay 30 "L"; xdotool key Return; sleep 0.3
click "$px" "$py" 1
click "$px" "$py" 3; sleep 0.5
xdotool key Down Return; sleep 0.5
xdotool type --delay 30 "S"; xdotool key Return; sleep 0.3
# The rule library from the list: chest and back in S, M and L.
click $((dx + 630)) $((dy + 1)) 1; sleep 0.5
xdotool key Down Return; sleep 1
shot auto-pattern-library
# The sleeve row graded by 10 mm from the base size M.
read -r px py < <(cell 3 2)
click "$px" "$py" 1
click $((dx + 212)) $((dy + 29)) 1
xdotool type --delay 30 "1"; sleep 0.2
click $((dx + 389)) $((dy + 29)) 1; sleep 0.5
# The slider moves the neck in S by a few millimetres; the preview follows.
read -r px py < <(cell 4 1)
click "$px" "$py" 1; sleep 0.3
click $((dx + 631)) $((dy + 29)) 1; sleep 0.3
xdotool key Right Right Right; sleep 0.8
shot auto-pattern-graded
click $((dx + 721)) $((dy + 556)) 1; sleep 1.5
# The template follows the mouse; a click drafts it into the style.
xdotool mousemove "$cx" "$cy"; sleep 0.3
xdotool mousemove $((cx + 20)) $((cy + 20)); sleep 0.8
shot floating
click $((cx + 20)) $((cy + 20)) 1; sleep 1.5
shot placed
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
