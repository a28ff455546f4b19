#!/usr/bin/env bash
# Opens older files whose conversion leaves details out, in the real program
# under a virtual X display: demo-lib.sh opens a copy of an empty design file;
# then File, Open of a drafting template whose notches stand off its outline,
# of an oldest design file whose darts have a leg off the outline or a
# reference naming no point (three pieces, one without a name) and of an early
# file whose notch has bit 11 in its placement mode. Each open shows one
# warning naming the pieces with their counts (screenshot), and the style
# opens behind it (screenshot after). Then gtz-roundtrip reads each file as
# File › Open does and prints the same warning.
# Usage: scripts/demo/convert-left-out-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/convert-left-out-demo}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
source "$(dirname "$0")/demo-lib.sh"
cp tests/fuzz/corpus-tks/notches-123.tks "$out/notches.tks"
cp tests/fuzz/corpus-old/convert-130-left-out "$out/darts.old"
cp tests/fuzz/corpus-old/convert-164-early-notch-left-out "$out/early-notch.old"
eval "$(xdotool getwindowgeometry --shell "$win")"
open_and_shoot template-notches notches.tks
open_and_shoot oldest-darts darts.old
open_and_shoot early-notch early-notch.old
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
for f in notches.tks darts.old early-notch.old; do
  echo "== gtz-roundtrip $f"
  "$build/bin/gtz-roundtrip" "$out/$f" "$out/$f.gtz" 2>&1 | grep -v "peak" | head -4
done
echo "screenshots in $out"
