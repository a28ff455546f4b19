#!/usr/bin/env bash
# Digitizing a photograph of paper patterns laid in a locating frame, in the
# real program under a virtual X display: photo-synth writes C1, a 4000 x
# 3000 photograph of a 1000 x 750 mm frame of 4 x 4 divisions with two
# pieces, taken with perspective; File, "数码输入(&L)..." opens the photo
# dialog; its settings choose the camera with AB 1000 and BC 750 mm; the
# photograph is opened and a click on the ground recognises it; "确定" makes
# the pieces and Ctrl+S saves. Then the same photograph again with
# "设置定位点位置" pressed in the settings: the 25 grid points are clicked
# and the right button hands them over, a click on the ground recognises
# it from them, "确定", Ctrl+S. gtz-roundtrip reports the four pieces in
# millimetres. A screenshot after each step.
# Usage: scripts/demo/photo-camera-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1920x1600x24")
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/photo-camera-demo}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$here/window-lib.sh"
copy_program_with_keys "$source_build"
shot() { python3 "$here/xgrab.py" "$out/$1.png"; }
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$build"
}
trap cleanup EXIT

"$source_build/bin/photo-synth" c1 "$out/c1.jpg" | tee "$out/c1.txt"
cp tests/fuzz/corpus/minimal.gtz "$out/demo.gtz"
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key alt+f; sleep 1
xdotool key l; sleep 2
shot 1-photo-dialog
# "设置": the camera, AB 1000 mm, BC 750 mm, 4 x 4 divisions.
xdotool mousemove 107 48 click 1; sleep 1.5
shot 2-settings
# The settings dialog's fields on this screen: BC, OK and the by-hand button.
xdotool mousemove 925 800 click --repeat 3 1; sleep 0.2
xdotool type --delay 20 "750"; sleep 0.3
shot 3-bc-750
xdotool mousemove 814 927 click 1; sleep 1
# Sheet millimetres to this screen through the photograph's perspective, at
# the fit zoom of the picture view (client 1896 x 1492 from 13, 76).
to_screen() {
  python3 - "$@" <<'PY'
import sys
q = [(120, 90), (3880, 140), (3850, 2860), (140, 2930)]
dx1, dx2 = q[1][0] - q[2][0], q[3][0] - q[2][0]
dy1, dy2 = q[1][1] - q[2][1], q[3][1] - q[2][1]
sx = q[0][0] - q[1][0] + q[2][0] - q[3][0]
sy = q[0][1] - q[1][1] + q[2][1] - q[3][1]
det = dx1 * dy2 - dx2 * dy1
g = (sx * dy2 - dx2 * sy) / det
k = (dx1 * sy - sx * dy1) / det
h = [q[1][0] - q[0][0] + g * q[1][0], q[3][0] - q[0][0] + k * q[3][0], q[0][0],
     q[1][1] - q[0][1] + g * q[1][1], q[3][1] - q[0][1] + k * q[3][1], q[0][1], g, k]
zoom = min(1896 / 4000, 1492 / 3000)
a = list(map(float, sys.argv[1:]))
for i in range(0, len(a), 2):
    u, v = a[i] / 1100, a[i + 1] / 850
    w = h[6] * u + h[7] * v + 1
    x, y = (h[0] * u + h[1] * v + h[2]) / w, (h[3] * u + h[4] * v + h[5]) / w
    print(round(13 + x * zoom), round(76 + y * zoom))
PY
}
open_c1() {
  xdotool mousemove 32 48 click 1; sleep 2
  xdotool type --delay 20 "$out/c1.jpg"; sleep 0.3
  xdotool key Return; sleep 6
}
open_c1
shot 4-photo-open
# A click on the paper's ground (the picture's top left corner).
xdotool mousemove 40 100 click 1; sleep 6
shot 5-recognised
# The grain line tool ("G"): two clicks inside the bodice; the notch tool
# ("N"): a click on the bodice's side seam.
xdotool mousemove 327 48 click 1; sleep 0.5
xdotool mousemove $(to_screen 270 300) click 1; sleep 0.5
xdotool mousemove $(to_screen 270 520) click 1; sleep 0.5
xdotool mousemove 365 48 click 1; sleep 0.5
xdotool mousemove $(to_screen 365 440); sleep 0.3; xdotool click 1; sleep 0.5
shot 5b-grain-line-and-notch
# The last button, "确定": the two pieces go to the style.
xdotool mousemove 587 48 click 1; sleep 2
shot 6-pieces-made
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
# Again with the locating points placed by hand.
xdotool key alt+f; sleep 1; xdotool key l; sleep 2
xdotool mousemove 107 48 click 1; sleep 1.5
xdotool mousemove 885 887 click 1; sleep 0.5
shot 7-by-hand-pressed
xdotool mousemove 814 927 click 1; sleep 1
open_c1
shot 8-locating-tool
# The 25 grid points of the frame, row by row (any order would do).
for i in 0 1 2 3 4; do
  for j in 0 1 2 3 4; do to_screen $((50 + 250 * j)) $((50 + 1875 * i / 10)); done
done > "$out/grid.txt"
while read -r x y; do xdotool mousemove "$x" "$y" click 1; sleep 0.15; done < "$out/grid.txt"
shot 9-points-placed
xdotool mousemove 40 100 click 3; sleep 1
shot 10-points-handed-over
xdotool mousemove 40 100 click 1; sleep 6
shot 11-recognised-from-points
xdotool mousemove 587 48 click 1; sleep 2
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
shot 12-saved
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/roundtrip.gtz" | tee "$out/roundtrip.txt"
# Four pieces, the bodice (200 x 410 mm) and the skirt panel (300 x 426 mm,
# its hem curving 6 mm below its sides) twice: their extents in mm
# within 1.7 mm of the known ones (the file holds hundredths of a mm).
python3 - "$out/roundtrip.txt" <<'PY'
import re, sys
known = [(200.0, 410.0), (300.0, 426.0)]
sizes = []
for line in open(sys.argv[1]):
    if not line.startswith("piece "):
        continue
    pts = [tuple(map(int, p)) for p in re.findall(r"\((-?\d+), (-?\d+)\)", line)]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    sizes.append(((max(xs) - min(xs)) / 100, (max(ys) - min(ys)) / 100))
    print(f"piece {len(sizes) - 1}: {sizes[-1][0]:.2f} x {sizes[-1][1]:.2f} mm, {len(pts)} points")
ok = len(sizes) == 4
for w, h in sizes:
    ok = ok and any(abs(w - kw) <= 1.7 and abs(h - kh) <= 1.7 for kw, kh in known)
sys.exit(0 if ok else 1)
PY
