#!/usr/bin/env bash
# The style pictures in the real program under a virtual X display: opens a
# style whose picture file is a drawn shirt, shows the picture bar (View,
# 款式图; picture-bar.png), the style data dialog (Pieces, 款式资料;
# style-data.png), File Open with its preview on a style with a picture and
# on one with a stored vector preview (open-picture.png, open-vector.png), and
# the file finder's browse page from the preview panel's button (finder.png).
# Usage: scripts/demo/style-picture-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/style-picture-demo}
mkdir -p "$out/files"
export QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/window-lib.sh"
shot() {
  python3 "$(dirname "$0")/xgrab.py" "$out/$1.png"
}
# A shirt picture (PPM) and two styles: one naming the picture, one with its
# stored vector preview only.
python3 - "$out/files" <<'PY'
import sys
d = sys.argv[1]
w, h = 120, 90
px = bytearray()
for y in range(h):
    for x in range(w):
        body = (30 <= x < 90 and 20 <= y < 85) or (10 <= x < 110 and 20 <= y < 40)
        neck = 52 <= x < 68 and 20 <= y < 30
        px += bytes((40, 70, 200)) if body and not neck else bytes((235, 235, 220))
open(d + "/front.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + px)
b = open("tests/fuzz/corpus/every-kind.gtz", "rb").read()
open(d + "/vector.gtz", "wb").write(b)
i = 16
for _ in range(4):
    i += 1 + b[i]
path = (d + "/front.ppm").encode()
open(d + "/picture.gtz", "wb").write(b[:i] + bytes([len(path)]) + path + b[i + 1:])
PY
"$build/bin/vl-gtz" "$out/files/picture.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key alt+v; sleep 0.5; xdotool key Up Return; sleep 1.5
shot picture-bar
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key alt+p; sleep 0.5; xdotool key y; sleep 1.5
shot style-data
xdotool key Escape; sleep 0.8
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+o; sleep 2
xdotool type --delay 30 "picture.gtz"; sleep 1.5
shot open-picture
xdotool key ctrl+a; xdotool type --delay 30 "vector.gtz"; sleep 1.5
shot open-vector
# The finder: the panel's button, at the screen point given (FIND_AT="x y";
# the dialog opens at a fixed place on an empty display).
if [ -n "${FIND_AT:-}" ]; then
  set -- $FIND_AT
  xdotool mousemove "$1" "$2"; sleep 0.5; xdotool click 1; sleep 5
  shot finder
  xdotool key Escape; sleep 0.8
fi
xdotool key Escape; sleep 0.8
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
