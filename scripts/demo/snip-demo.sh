#!/usr/bin/env bash
# Cuts and joins a line in the real program under a virtual X display: draws
# a line through three points with the intelligent pen, chooses the snipping
# tool with Shift+C, selects the line and cuts it at its middle point, then
# selects both halves and joins them again with a right click; saves, takes
# screenshots and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/snip-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/snip-demo}
. "$(dirname "$0")/demo-lib.sh"
draft_cut_join
demo_finish
