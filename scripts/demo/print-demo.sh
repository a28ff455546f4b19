#!/usr/bin/env bash
# Printing in the real program under a virtual X display (no printer is
# installed, so prints go into PDF files): opens a copy of a design file,
# puts all pieces into the work area (Ctrl+F12), opens File > Print pieces,
# previews, prints from the preview's print button into a PDF file, then
# prints the global data sheet and the size table the same way. Screenshots
# after each step; the PDF pages rendered to PNG beside them.
# Usage: scripts/demo/print-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/print-demo}
mkdir -p "$out"
rm -f "$out"/*.pdf
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & sleep 1; fi
export QT_QPA_PLATFORM=xcb
# The Chinese interface: its menu mnemonics are the ones the keys below use.
export LANG=zh_CN.UTF-8 LANGUAGE=zh_CN
. "$(dirname "$0")/window-lib.sh"
shot() {
  python3 "$(dirname "$0")/xgrab.py" "$out/$1.png"
}
cp tests/fuzz/corpus/rich.gtz "$out/demo.gtz"
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
win=""
for _ in $(seq 1 60); do
  win=$(xdotool search --onlyvisible --name "demo.gtz" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 1
done
[ -n "$win" ] || { echo "no main window"; kill "$pid"; exit 1; }
sleep 5
key() { xdotool key "$1"; sleep "${2:-3}"; }
focus() { xdotool windowactivate "$win" 2>/dev/null || true; xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5; }
# Types a PDF path into the file chooser that opens when no printer exists.
save_pdf() {
  sleep 3
  xdotool type --delay 20 "$1"; sleep 0.5
  key Return 6
}
focus
key ctrl+F12 4
shot 1-opened
key alt+f 1
key p 3
shot 2-print-pieces-dialog
key alt+r 8
shot 3-preview
# The preview's print button prints the previewed sheet again.
key alt+p 2
save_pdf "$out/pieces.pdf"
shot 4-printed-from-preview
focus
key alt+f 1
key g 3
shot 5-global-data-dialog
key alt+p 2
save_pdf "$out/global.pdf"
focus
key alt+f 1
key t 1
key Return 2
save_pdf "$out/sizes.pdf"
shot 6-after-prints
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
for f in "$out"/*.pdf; do
  [ -f "$f" ] && pdftoppm -r 60 -png "$f" "${f%.pdf}"
done
ls "$out"
