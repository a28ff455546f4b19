#!/usr/bin/env bash
# The style pictures in the real program under a virtual X display: opens a
# style whose picture file is a drawn shirt, shows the picture bar (View,
# 款式图; picture-bar.png), the style data dialog (Pieces, 款式资料;
# style-data.png), File Open with its preview on a style with a picture and
# on one with a stored vector preview (open-picture.png, open-vector.png), and
# the file finder's browse page from the preview panel's button (finder.png),
# then opens a style whose picture is a version-1 targa of a shirt (no
# footer, rows bottom up; tga.png) and one whose picture is an emf drawing of
# a skirt (polygons, an ellipse, beziers, text, a stretched bitmap; emf.png),
# each shown fitted in the picture bar; picture-render decodes the emf
# alone (emf-decoded.png).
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
# stored vector preview only; a shirt in tga, a skirt in emf and a style for each.
python3 - "$out/files" <<'PY'
import struct, sys
d = sys.argv[1]
# A targa of 120 x 90, rows bottom up, no 2.0 footer: a blue shirt on cream.
w, h = 120, 90
px = bytearray()
for row in range(h):
    y = h - 1 - row
    for x in range(w):
        body = (30 <= x < 90 and 20 <= y < 85) or (10 <= x < 110 and 20 <= y < 40)
        neck = 52 <= x < 68 and 20 <= y < 30
        px += bytes((200, 70, 40)) if body and not neck else bytes((220, 235, 235))  # B G R
open(d + "/shirt.tga", "wb").write(bytes((0, 0, 2, 0, 0, 0, 0, 0)) + struct.pack("<HHHHBB", 0, 0, w, h, 24, 0) + px)
# An emf of 160 x 120: a red skirt, a waistband, a button, a hem curve, a label, a small bitmap.
recs = []
def rec(t, *vals, raw=b""):
    body = b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in vals) + raw
    while len(body) % 4: body += b"\0"
    recs.append(struct.pack("<II", t, 8 + len(body)) + body)
def pts16(*p): return b"".join(struct.pack("<hh", x, y) for x, y in p)
rec(39, 1, 0, 0x3030D0, 0)           # brush 1: red
rec(38, 2, 0, 2, 0, 0x202020)        # pen 2: dark, 2 wide
rec(37, 1); rec(37, 2)
skirt = [(50, 25), (110, 25), (135, 105), (25, 105)]
rec(86, 25, 25, 135, 105, len(skirt), raw=pts16(*skirt))
rec(39, 3, 0, 0xC0C0C0, 0); rec(37, 3)          # brush 3: grey waistband
rec(43, 48, 15, 112, 27)
rec(37, 0x80000004)                               # black button
rec(42, 74, 35, 86, 47)
bez = [(25, 105), (60, 95), (100, 115), (135, 105)]
rec(85, 25, 95, 135, 115, len(bez), raw=pts16(*bez))
text = "FRONT".encode("utf-16-le")
rec(24, 0xFFFFFF)                                 # white text
rec(18, 1)                                        # transparent ground
emrtext = struct.pack("<iiIIIiiiiI", 58, 60, 5, 76, 0, 0, 0, 0, 0, 0)
rec(84, 0, 0, 0, 0, 1, 0, 0, raw=emrtext + text)
bmi = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
bits = bytes((255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0))
rec(81, 5, 5, 25, 25, 5, 5, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 20, 20, raw=bmi + bits)
rec(14, 0, 16, 20)
body = b"".join(recs)
head = struct.pack("<II4i4iIIIIHHIIIii ii", 1, 88, 0, 0, 159, 119, 0, 0, 4200, 3150, 0x464D4520, 0x10000,
                   88 + len(body), len(recs) + 1, 4, 0, 0, 0, 0, 1024, 768, 270, 203)
open(d + "/skirt.emf", "wb").write(head + body)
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
for name, pic in (("picture", "front.ppm"), ("tga", "shirt.tga"), ("emf", "skirt.emf")):
    path = (d + "/" + pic).encode()
    open(d + "/" + name + ".gtz", "wb").write(b[:i] + bytes([len(path)]) + path + b[i + 1:])
PY
"$build/bin/picture-render" "$out/files/skirt.emf" "$out/emf-decoded.png"
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
"$build/bin/vl-gtz" "$out/files/picture.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key alt+v; sleep 0.5; xdotool key p; sleep 1.5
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
# The bar follows the style opened: a tga picture, then an emf one. The first
# Escape above closed the name field's completion list; this one the dialog.
xdotool key Escape; sleep 0.8
for name in tga emf; do
  xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
  xdotool key ctrl+o; sleep 2
  xdotool type --delay 30 "$name.gtz"; sleep 1; xdotool key Return; sleep 2.5
  shot "$name"
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
