#!/usr/bin/env bash
# The three sheets' print previews in the real program with the English
# language file, under a virtual X display with a window manager: the
# language chosen through the system settings sheet (language-demo.sh), then
# a copy of a design file opened and, by the File menu's keys, File > Print
# the size table > Preview, Print piece information sheets > Preview and
# Print the global data sheet > Preview, each preview shot and closed.
# Usage: scripts/demo/print-preview-english-demo.sh BUILD_DIR OUT_DIR [STYLE.gtz]   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/rel}
out=${2:-/tmp/print-preview-english-demo}
here=$(dirname "$0")
rm -rf "$out"; mkdir -p "$out"
"$here/language-demo.sh" "$build" "$out/language" >"$out/language.log" 2>&1
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$here/window-lib.sh"
shot() { python3 "$here/xgrab.py" "$out/$1.png"; }
cp "${3:-tests/fuzz/corpus/rich.gtz}" "$out/demo.gtz"
"$out/language/program/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
key() { xdotool key "$1"; sleep "${2:-1}"; }
focus() { xdotool windowactivate "$win" 2>/dev/null || true; xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5; }
# The preview is a window of its own; Esc closes it.
preview_window() {
  local w
  for _ in $(seq 1 20); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      [ "$(xdotool getwindowname "$w")" = "Print Preview" ] && { echo "$w"; return; }
    done
    sleep 0.5
  done
}
close_preview() {
  local w
  w=$(preview_window)
  [ -n "$w" ] || { echo "no preview after $1"; return 1; }
  sleep 2
  shot "$1"
  xdotool windowactivate "$w" 2>/dev/null || true; sleep 0.3
  key Escape 1.5
}
focus
shot 0-opened
key alt+f; key z; key Down 0.3; key Return 3
close_preview 1-size-table-preview
focus
key alt+f; key i 2; key alt+r 3
close_preview 2-cut-piece-sheet-preview
focus
key alt+f; key b 2; key alt+r 3
close_preview 3-global-data-sheet-preview
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
ls "$out"
