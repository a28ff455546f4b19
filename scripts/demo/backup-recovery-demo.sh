#!/usr/bin/env bash
# The last edit survives a crash, in the real program under a virtual X display
# with a window manager, on a fresh profile: a rectangle drafted through its size
# dialog, then a text placed with the text tool and typed into its dialog (OK),
# and the program killed with SIGKILL a second later. Started again, it offers
# the recovery points at once; the recovered style, saved where asked, holds the
# text. Screenshots of each step; gtz-roundtrip reports what the saved file holds.
# Usage: scripts/demo/backup-recovery-demo.sh BUILD_DIR OUT_DIR   (run under xvfb-run -a -s "-screen 0 1600x1000x24")
set -euo pipefail
from=${1:-build/test}
out=${2:-/tmp/backup-recovery-demo}
here=$(dirname "$0")
rm -rf "$out"; mkdir -p "$out/program/bin" "$out/home"
# A copy of the program: its folder is the data root, where the backups, the
# recovery index and the run mark go.
for f in vl-gtz gtz-roundtrip GTZ_Chs.LAN GTZ_En.LAN Splash.png plotter.lst HZ_BIG5.fnt HZ_GB.fnt english.fnt thai.fnt; do
  [ -e "$from/bin/$f" ] && cp "$from/bin/$f" "$out/program/bin/"
done
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb HOME="$out/home"
. "$here/window-lib.sh"
program="$out/program/bin/vl-gtz"
. "$here/session-lib.sh"
start
# A box drag with the pen opens the rectangle's size dialog: 24 x 42 cm.
drag 500 360 900 600
dialog_at Rectangle
xdotool key ctrl+a; xdotool type --delay 50 24; key Tab; xdotool key ctrl+a; xdotool type --delay 50 42
key Return
xdotool mousemove 1200 900; sleep 0.5
shot 01-rectangle
# The text tool (the design bar's "A" button); a click in the drafting area
# opens its dialog, the text is typed and OK clicked.
focus; click 21 674
click 700 250
dialog_at Text
xdotool type --delay 80 "FRONT"; sleep 0.3
shot 02-text-typed
click $((X + 401)) $((Y + 303))
xdotool mousemove 1200 900; sleep 1
shot 03-text-placed
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
# Started again: the recovery points are offered at once; Enter takes the newest.
start
dialog_at "Safe recovery"
shot 04-recovery-offered
key Return; sleep 2
xdotool mousemove 1200 900; sleep 0.5
shot 05-recovered
focus; key ctrl+s
dialog_at "Save Document As"
xdotool key ctrl+a; xdotool type --delay 20 "$out/home/recovered.gtz"; key Return; sleep 1.5
shot 06-saved
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
"$out/program/bin/gtz-roundtrip" "$out/home/recovered.gtz" "$out/again.gtz" | grep -v '^peak'
# The copy is large (a test build's program): only the pictures and files stay.
rm -rf "$out/program"
ls "$out"/*.png
