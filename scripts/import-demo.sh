#!/usr/bin/env bash
# Imports a TIIP file and an AutoCAD drawing in the real program under a
# virtual X display: for each, opens a copy of an empty design file, runs the
# File menu's import (Open TIIP file, Open AutoCAD DXF file), types the
# fixture's path into the file dialog, and takes a screenshot of the result.
# Usage: scripts/import-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/import-demo}
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
shoot() {
  xwd -root -silent >"$out/$1.xwd"
  python3 - "$out/$1.xwd" "$out/$1.png" <<'PY'
# A 24-bit ZPixmap XWD dump (32 bits a pixel) as a PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header, width, height, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
big = h[7] == 1
pixels = data[header + ncolors * 12:]
rows = []
for y in range(height):
    row = pixels[y * bpl:y * bpl + width * 4]
    line = bytearray(b"\0")
    for x in range(width):
        b = row[4 * x:4 * x + 4]
        line += bytes((b[1], b[2], b[3])) if big else bytes((b[2], b[1], b[0]))
    rows.append(bytes(line))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
  rm -f "$out/$1.xwd"
}
run() {  # name, menu key, fixture
  cp tests/fuzz/corpus/minimal.gtz "$out/$1.gtz"
  "$build/bin/vl-gtz" "$out/$1.gtz" >"$out/$1.log" 2>&1 &
  local pid=$! win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "no window"; kill "$pid"; exit 1; }
  sleep 2
  xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
  xdotool key alt+f; sleep 0.5; xdotool key "$2"; sleep 1.5
  xdotool type --delay 20 "$PWD/$3"; sleep 0.3
  xdotool key Return; sleep 3
  shoot "$1"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
run tiip t tests/data/dxf/tiip-two-pieces.dxf
run autocad d tests/data/dxf/acad-r2013.dxf
echo "screenshots in $out"
