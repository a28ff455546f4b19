#!/usr/bin/env bash
# Opens drafting templates in the real program under a virtual X display:
# demo-lib.sh opens a copy of an empty design file; then File, Open of a
# damaged template and of a readable one, each with a screenshot of its
# message and one after it was closed (the design file stays open, unchanged).
# Usage: scripts/demo/template-demo.sh BUILD_DIR OUT_DIR [READABLE.tks]   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/template-demo}
# A window manager when one is installed, so message boxes sit over the window.
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
source "$(dirname "$0")/demo-lib.sh"
cp "${3:-tests/fuzz/corpus-tks/block-123.tks}" "$out/block.tks"
head -c 120 tests/fuzz/corpus-tks/block-123.tks >"$out/damaged.tks"
open_and_shoot damaged damaged.tks
open_and_shoot readable block.tks
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
echo "screenshots in $out"
