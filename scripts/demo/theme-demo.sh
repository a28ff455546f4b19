#!/usr/bin/env bash
# Starts the real program on a theme the interface page wrote: a copy of the
# program in a scratch folder (its data root), a "config.dat" and the
# "Custombar.dat" of a theme "车间" with a light blue view background written
# by settings_ui_tests; then a screenshot, and the colour at the middle of the
# work area is printed (expected: 200 230 255).
# Usage: scripts/demo/theme-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/theme-demo}
rm -rf "$out"; mkdir -p "$out/program"
cp "$build/bin/vl-gtz" "$build"/bin/*.LAN "$build/bin/plotter.lst" "$out/program/"
QT_QPA_PLATFORM=offscreen "$build/bin/settings_ui_tests" --write-files "$out/program" \
  --writers SheetViewsTest.WritesTheThemeDemoFiles >"$out/writer.log" 2>&1
export QT_QPA_PLATFORM=xcb
"$out/program/vl-gtz" >"$out/program.log" 2>&1 &
pid=$!
. "$(dirname "$0")/window-lib.sh"
wait_for_window "$pid"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
python3 "$(dirname "$0")/xgrab.py" "$out/screenshot.png"
python3 - "$out/screenshot.png" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) <<'PY'
import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
pos, chunks = 8, []
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    chunks.append((kind, data[pos + 8:pos + 8 + n])); pos += 12 + n
w, h, depth, ctype = struct.unpack('>IIBB', chunks[0][1][:10])
raw = zlib.decompress(b''.join(c for k, c in chunks if k == b'IDAT'))
bpp = 4 if ctype == 6 else 3
stride = w * bpp + 1
x, y = int(sys.argv[2]), int(sys.argv[3])
row = raw[y * stride + 1:(y + 1) * stride]
print('view colour at the middle:', *row[x * bpp:x * bpp + 3])
PY
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
