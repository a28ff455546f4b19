#!/usr/bin/env bash
# Switches the interface language to English through the system settings
# sheet in the real program: a copy of the program in a scratch folder (its
# data root), Options > System settings (Alt+O, Enter on its first item), the language list of the
# interface page set to "English" with the keyboard, OK; the menu bar then
# reads in English. Screenshots before and after.
# Usage: scripts/demo/language-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/language-demo}
rm -rf "$out"; mkdir -p "$out/program"
cp "$build/bin/vl-gtz" "$build"/bin/*.LAN "$build/bin/plotter.lst" "$out/program/"
export QT_QPA_PLATFORM=xcb LANG=zh_CN.UTF-8
. "$(dirname "$0")/window-lib.sh"
shoot() {
  python3 "$(dirname "$0")/xgrab.py" "$out/$1.png"
}
"$out/program/vl-gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
shoot before
xdotool key alt+o; sleep 0.8; xdotool key Return; sleep 1.5
sheet=""
for w in $(xdotool search --onlyvisible --pid "$pid"); do
  [ "$(xdotool getwindowname "$w")" = "系统设置" ] && sheet=$w
done
[ -n "$sheet" ] || { echo "no sheet"; kill "$pid"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$sheet")"
shoot sheet
# The language list lies left in the second row of the interface page.
xdotool mousemove $((X + 110)) $((Y + 170)); sleep 0.2; xdotool click 1; sleep 0.5
xdotool key Escape; sleep 0.3
xdotool key Home Down Down; sleep 0.3
shoot chosen
xdotool key Return; sleep 2
shoot after
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
