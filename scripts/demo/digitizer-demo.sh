#!/usr/bin/env bash
# Reading pieces from a tablet in the real program under a virtual X display:
# a copy of the program on a three-size style, a socat pseudo-terminal pair,
# the copy's port map naming one end as COM1 and tablet-sim on the other as
# model 23 (the default). The read command (File, "Read pieces from the
# digitizer...", here also on Ctrl+Shift+R) opens the reading dialog; the
# tablet clicks a border of five points, two of them graded in S and L,
# closes it, reads the next piece with the read-new key, clicks a second
# border and closes it; half-way through it the pair is closed (the tablet
# gone: the dialog's status line says so, the program's CPU time over 5 s is
# reported) and opened again on the same names (the tablet back: the piece
# goes on). Then the tablet menu is taught (Set menu, Yes, three
# corners) and a third piece is read from the puck and the menu alone: a
# border with a V-dart and two notches, a drill hole, a buttonhole, an
# internal line, a circle, the grain line, a text and the piece name typed on
# the menu, fabric "面" with 2 copies; the menu's end cell finishes. Ctrl+S
# saves; gtz-roundtrip reports the three pieces. Then a second run: model 0
# ("Summa grid  A0 16_Key", 8-byte packets) is chosen in the digitizer
# settings (here on Ctrl+Shift+E), the quick bar's read button opens the
# dialog, which is made larger, and tablet-sim as model 0 reads a fourth
# piece; end reading, Ctrl+S, and once the program has quit "DigiConfig.dat"
# holds model 0 and the larger reading window (digiconfig.txt). A screenshot
# after each step.
# Usage: scripts/demo/digitizer-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/digitizer-demo}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$here/window-lib.sh"
copy_program_with_keys "$source_build" "Ctrl+Shift+R = 24418" "Ctrl+Shift+E = 24467"
shot() { python3 "$here/xgrab.py" "$out/$1.png"; }

socat pty,raw,echo=0,link="$out/tablet" pty,raw,echo=0,link="$out/port" & socat_pid=$!
for _ in $(seq 1 100); do [ -e "$out/port" ] && [ -e "$out/tablet" ] && break; sleep 0.1; done
mkdir -p "$build/bin/Ini"
echo "COM1=$out/port" > "$build/bin/Ini/DigitizerPorts.ini"
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  kill "$socat_pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$build"
}
trap cleanup EXIT

cp tests/fuzz/corpus/rich.gtz "$out/demo.gtz"
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
sleep 3
xdotool windowfocus "$win" 2>/dev/null || true
xdotool key ctrl+shift+r; sleep 3
shot 1-reading-dialog
# Keys of the default key table: 1 grade corner, 2 close, 3 notch, C undo,
# 5 dart, 6 drill hole, D grain line, 9 buttonhole, E grade, A non-grade
# corner, 0 circle, B read new, F auxiliary.
sim() { "$build/bin/tablet-sim" "$out/tablet" <(printf '%s\n' "$@"); sleep 1; }
# tablet-sim lives beside the test build's programs.
cp "$source_build/bin/tablet-sim" "$build/bin/"
sim "click A 100 100" "click 1 300 100" "click E 290 95" "click E 310 105" \
    "click A 300 300" "click 1 100 300" "click E 95 290" "click E 105 310" "click A 50 200" "move 200 200"
shot 2-five-points
sim "click 2 200 200"
shot 3-closed
sim "click B 200 200"
sim "click A 400 100" "click A 600 100"
# The cable pulled mid-piece: the far end of the pair goes. The dialog says
# the tablet is gone, keeps the two points and waits without load (the
# program's CPU time over 5 s); a new pair on the same names and the piece
# goes on.
kill "$socat_pid"; wait "$socat_pid" 2>/dev/null || true; sleep 2
shot 4a-tablet-gone
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu_ticks); sleep 5; after=$(cpu_ticks)
echo "CPU of the program while the tablet was away: $(( (after - before) * 1000 / $(getconf CLK_TCK) )) ms in 5 s" \
  | tee "$out/tablet-away-cpu.txt"
socat pty,raw,echo=0,link="$out/tablet" pty,raw,echo=0,link="$out/port" & socat_pid=$!
for _ in $(seq 1 100); do [ -e "$out/port" ] && [ -e "$out/tablet" ] && break; sleep 0.1; done
sleep 2
shot 4b-tablet-back
sim "click A 600 400" "click A 400 400" "click 2 500 250"
shot 4-second-piece
sim "click B 500 250"
# Set menu: the question, Yes, then the menu's three corners.
xdotool key alt+m; sleep 2
shot 5-set-menu-question
xdotool key Return; sleep 2
menu="menu 700 10 780 200 8"
sim "$menu" "teach"
shot 6-menu-taught
sim "$menu" "cell 5" \
    "click A 100 500" "click A 300 500" "click 3 300 500" \
    "click 5 300 550" "click 5 250 575" "click 5 300 600" \
    "click A 300 700" "click 3 300 700" "click A 100 700" "click 2 200 600"
shot 7-border-dart-notches
sim "$menu" "click 6 150 550" "click 9 150 650" "click 9 175 650" \
    "click A 120 520" "click A 200 520" "click 2 0 0" \
    "click 0 200 620" "click 0 220 640" "click 0 200 660" \
    "click D 140 520" "click D 140 680"
sim "$menu" "cell 93" "click 1 220 560" "click 1 260 560" "cell 39" "cell 25" "cell 79" \
    "cell 80" "cell 35" "cell 34" "cell 36" "cell 44" \
    "cell 81" "cell 128" "cell 82" "cell 26" "cell 81" "move 400 600"
shot 8-third-piece
sim "$menu" "cell 23"
shot 9-pieces-in-list
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
shot 10-saved
# The fixture's own front piece warns of its piece counts; the save goes on after OK.
xdotool key Return; sleep 3
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/roundtrip.gtz" | tee "$out/roundtrip.txt"

# The second run. The settings dialog opens with the model combo first:
# Home chooses model 0, Enter is OK.
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+shift+e; sleep 2
xdotool key alt+s; sleep 0.3; xdotool key Home; sleep 0.5
shot 11-settings-model-0
xdotool key Return; sleep 1
# The quick bar's fourth button, "读纸样".
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 136)) $((Y + 17)); sleep 0.3; xdotool click 1; sleep 3
reading=$(xdotool getactivewindow)
xdotool windowsize "$reading" 900 600; sleep 2
shot 12-reading-model-0
sim "model 0" "click A 100 100" "click A 250 100" "click A 250 250" "click A 100 250" "click 2 170 170"
shot 13-fourth-piece
xdotool windowfocus "$reading" 2>/dev/null || true; sleep 0.3
xdotool key alt+e; sleep 2
shot 14-four-pieces
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
xdotool key Return; sleep 3
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/roundtrip2.gtz" | tee "$out/roundtrip2.txt"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key alt+f; sleep 0.5; xdotool key x
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && { echo "the program did not quit"; kill "$pid"; }
pid=""
# The file's fields: a signature, the version, 16 key functions, then the
# window width and height and the model.
config=$(find "$build" -name DigiConfig.dat | head -1)
python3 - "$config" <<'PY' | tee "$out/digiconfig.txt"
import struct, sys
data = open(sys.argv[1], "rb").read()
start = 1 + data[0] + 4 + 16 * 4
width, height, model = struct.unpack_from("<3i", data, start)
print(f"DigiConfig.dat: model {model}, reading window {width} x {height}")
PY
