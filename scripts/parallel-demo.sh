#!/usr/bin/env bash
# Draws a parallel by mouse in the real program under a virtual X display:
# opens a copy of an empty design file, draws one line with the intelligent
# pen, drags from that line (the pen hands the drag to the parallel tool),
# types the distance 0.5 (centimetres, the file's unit) and Enter, saves with
# Ctrl+S and quits; then gtz-roundtrip reports what the file holds (two
# design lines).
# Usage: scripts/parallel-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/parallel-demo}
mkdir -p "$out"
cp tests/fuzz/corpus/minimal.gtz "$out/demo.gtz"
export QT_QPA_PLATFORM=xcb
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { echo "no window"; kill "$pid"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
# Points well inside the work area, below the bars.
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click "$3"; sleep 0.3; }
# One straight line of two points; a right click ends it, and the length
# and angle dialog it opens for a free second point is answered with Enter.
click $((cx - 300)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 1
click $((cx + 200)) $((cy - 100)) 3
xdotool key Return; sleep 0.5
# A drag from the line, away from its middle and its quarters (division
# points): the parallel tool takes it.
xdotool mousemove $((cx - 100)) $((cy - 100)); sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx - 100)) $((cy - 70)); sleep 0.2
xdotool mousemove $((cx - 100)) $((cy - 40)); sleep 0.2
xdotool mouseup 1; sleep 0.5
xdotool mousemove $((cx - 90)) $((cy - 30)); sleep 0.3
# The distance typed: one parallel on the cursor's side.
xdotool type --delay 100 0.5; sleep 0.3
xdotool key Return; sleep 0.5
xdotool mousemove $((cx + 350)) $((cy + 200)); sleep 0.3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+s; sleep 1.5
xwd -root -silent >"$out/screen.xwd"
python3 - "$out/screen.xwd" "$out/screenshot.png" <<'PY'
# A 24-bit ZPixmap XWD dump (32 bits a pixel) as a PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header, width, height, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
big = h[7] == 1  # byte order
pixels = data[header + ncolors * 12:]
rows = []
for y in range(height):
    row = pixels[y * bpl:y * bpl + width * 4]
    out = bytearray(b"\0")
    for x in range(width):
        b = row[4 * x:4 * x + 4]
        out += bytes((b[1], b[2], b[3])) if big else bytes((b[2], b[1], b[0]))
    rows.append(bytes(out))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
# File, Exit; the saved document asks nothing.
xdotool key alt+f; sleep 0.5; xdotool key x
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not quit"; kill "$pid"; fi
wait "$pid" 2>/dev/null || true
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/demo-again.gtz" | grep -v '^peak'
