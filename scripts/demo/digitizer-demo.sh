#!/usr/bin/env bash
# Reading pieces from a tablet in the real program under a virtual X display:
# a copy of the program on a three-size style, a socat pseudo-terminal pair,
# the copy's port map naming one end as COM1 and tablet-sim on the other as
# model 23 (the default). The read command (File, "Read pieces from the
# digitizer...", here also on Ctrl+Shift+R) opens the reading dialog; the
# tablet clicks a border of five points, two of them graded in S and L,
# closes it, reads the next piece with the read-new key, clicks a second
# border, closes it, and the dialog's end button finishes. Ctrl+S saves;
# gtz-roundtrip reports both pieces. A screenshot after each step.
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
copy_program_with_keys "$source_build" "Ctrl+Shift+R = 24418"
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
# Keys of the default key table: 1 grade corner, C undo, 2 close, 4 notch,
# 5 dart, E grade, B read new, F auxiliary, A non-grade corner.
sim() { "$build/bin/tablet-sim" "$out/tablet" <(printf '%s\n' "$@"); sleep 1; }
# tablet-sim lives beside the test build's programs.
cp "$source_build/bin/tablet-sim" "$build/bin/"
sim "click A 100 100" "click 1 300 100" "click E 290 95" "click E 310 105" \
    "click A 300 300" "click 1 100 300" "click E 95 290" "click E 105 310" "click A 50 200" "move 200 200"
shot 2-five-points
sim "click 2 200 200"
shot 3-closed
sim "click B 200 200"
sim "click A 400 100" "click A 600 100" "click A 600 400" "click A 400 400" "click 2 500 250"
shot 4-second-piece
xdotool key Escape; sleep 3
shot 5-pieces-in-list
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
shot 6-saved
# The fixture's own front piece warns of its piece counts; the save goes on after OK.
xdotool key Return; sleep 3
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/roundtrip.gtz" | tee "$out/roundtrip.txt"
