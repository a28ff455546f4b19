#!/usr/bin/env bash
# Imports a TIIP file and an AutoCAD drawing in the real program under a
# virtual X display: for each, opens a copy of an empty design file, runs the
# File menu's import (Open TIIP file, Open AutoCAD DXF file), types the
# fixture's path into the file dialog, and takes a screenshot of the result.
# Usage: scripts/demo/import-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/import-demo}
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/window-lib.sh"
shoot() {
  python3 "$(dirname "$0")/xgrab.py" "$out/$1.png"
}
run() {  # name, menu key, fixture
  cp tests/fuzz/corpus/minimal.gtz "$out/$1.gtz"
  "$build/bin/vl-gtz" "$out/$1.gtz" >"$out/$1.log" 2>&1 &
  local pid=$!
  wait_for_window "$pid"
  xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
  xdotool key alt+f; sleep 0.5; xdotool key "$2"; sleep 1.5
  xdotool type --delay 20 "$PWD/$3"; sleep 0.3
  xdotool key Return; sleep 3
  shoot "$1"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
run tiip t tests/fixtures/dxf/tiip-two-pieces.dxf
run autocad d tests/fixtures/dxf/acad-r2013.dxf
echo "screenshots in $out"
