#!/usr/bin/env bash
# Opens oldest-format design files in the real program under a virtual X display:
# demo-lib.sh opens a copy of an empty design file; then File, Open of a
# damaged one, of one holding drafting of a kind not read yet, of a readable one
# with points, lines and curves, of one with every constructed point kind, arcs,
# circles and shown labels, of one with pieces of every item kind read, of one
# with pleats of every sub-kind and notches of every placement on a square
# outline and of one whose piece holds an item of no known kind, each with a
# screenshot of its message and one after it was closed (the design file stays
# open, unchanged); the readable ones open as styles with no message
# (oldest-file-demo.sh shows them).
# Usage: scripts/demo/old-design-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/old-design-demo}
# A window manager when one is installed, so message boxes sit over the window.
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
source "$(dirname "$0")/demo-lib.sh"
cp tests/fuzz/corpus-old/entities-164-mode2 "$out/readable-old.gtz"
cp tests/fuzz/corpus-old/entities-unbuilt-164 "$out/drafting-old.gtz"
cp tests/fuzz/corpus-old/built-labels-164 "$out/constructed-old.gtz"
head -c 200 tests/fuzz/corpus-old/full-164 >"$out/damaged-old.gtz"
cp tests/fuzz/corpus-old/pieces-164 "$out/pieces-old.gtz"
cp tests/fuzz/corpus-old/pieces-refused-164 "$out/damaged-piece-old.gtz"
cp tests/fuzz/corpus-old/pleats-notches-164 "$out/pleats-old.gtz"
open_and_shoot damaged damaged-old.gtz
open_and_shoot drafting drafting-old.gtz
open_and_shoot readable readable-old.gtz
open_and_shoot constructed constructed-old.gtz
open_and_shoot pieces pieces-old.gtz
open_and_shoot pleats pleats-old.gtz
open_and_shoot damaged-piece damaged-piece-old.gtz
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
