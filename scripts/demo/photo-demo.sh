#!/usr/bin/env bash
# Digitizing a scanned paper pattern by hand in the real program under a
# virtual X display: photo-synth writes a 300-dpi scan of a 60 x 80 mm piece
# on a 150 x 110 mm sheet (shown whole at zoom 1); File, "数码输入(&L)..."
# opens the photo dialog; its settings choose the scanner at 300 dpi; the
# scan is opened through the file chooser; with "手动识别" the border tool
# traces the piece's four corners (Shift: fixed corners) and the right button
# closes it; "确定" makes the piece and Ctrl+S saves. Then the same scan is
# recognised by itself: "手动识别" cleared, a click on the paper's ground,
# "确定". gtz-roundtrip reports both pieces in millimetres. A screenshot after
# each step.
# Usage: scripts/demo/photo-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1920x1600x24")
set -euo pipefail
source_build=${1:-build/test}
out=${2:-/tmp/photo-demo}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
export QT_QPA_PLATFORM=xcb
. "$here/window-lib.sh"
copy_program_with_keys "$source_build"
shot() { python3 "$here/xgrab.py" "$out/$1.png"; }
# The photo settings dialog, found by its name in either language: $sw and
# the inside of it on the screen, $SX, $SY, $SW, $SH.
settings_at() {
  local w name
  for _ in $(seq 1 30); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      name=$(xdotool getwindowname "$w" 2>/dev/null || true)
      if [ "$name" = "识别设置" ] || [ "$name" = "Recognition Settings" ]; then
        sw=$w
        local info; info=$(xwininfo -id "$w")
        SX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
        SY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
        SW=$(sed -n 's/.*Width: *//p' <<<"$info")
        SH=$(sed -n 's/.*Height: *//p' <<<"$info")
        return 0
      fi
    done
    sleep 0.3
  done
  echo "no photo settings dialog"; return 1
}
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$build"
}
trap cleanup EXIT

"$source_build/bin/photo-synth" s1 "$out/scan.png" --dpi 300 --sheet 150 110 | tee "$out/scan.txt"
cp tests/fuzz/corpus/minimal.gtz "$out/demo.gtz"
"$build/bin/vl-gtz" "$out/demo.gtz" >"$out/program.log" 2>&1 &
pid=$!
wait_for_window "$pid"
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key alt+f; sleep 1
shot 1-file-menu
xdotool key l; sleep 2
shot 2-photo-dialog
# The tool bar's third button, "设置": the scanner at 300 dpi, pattern drawing.
xdotool mousemove 107 48 click 1; sleep 1.5
shot 3-settings
# Its places from where it stands: "扫描仪" in the input device box at its
# top left, "确定" at its bottom left (the box of locating distances above
# it grows with its texts).
settings_at
xdotool mousemove $((SX + 31)) $((SY + 75)) click 1; sleep 0.5
shot 4-scanner-chosen
xdotool mousemove $((SX + 51)) $((SY + SH - 23)) click 1; sleep 1
# "手动识别": the border is traced by hand.
xdotool mousemove 622 48 click 1; sleep 0.5
# The first button, "打开图片": the file chooser takes the scan's path.
xdotool mousemove 32 48 click 1; sleep 2
shot 5-file-chooser
xdotool type --delay 20 "$out/scan.png"; sleep 0.3
xdotool key Return; sleep 3
shot 6-scan-open
# At zoom 1 the picture starts at (12, 76) of this screen; the piece's
# corners at 25 and 85 mm across, 25 and 105 mm down, 300 dpi.
at() { echo $((12 + ($1 * 30000 / 254 + 5) / 10)) $((76 + ($2 * 30000 / 254 + 5) / 10)); }
corner() { xdotool keydown shift; xdotool mousemove $(at "$1" "$2"); sleep 0.2; xdotool click 1; xdotool keyup shift; sleep 0.3; }
corner 25 25; corner 85 25; corner 85 105; corner 25 105
shot 7-corners-clicked
xdotool mousemove $(at 25 105) click 3; sleep 1
shot 8-border-closed
# The last button, "确定": the piece goes to the style and the dialog ends.
xdotool mousemove 587 48 click 1; sleep 2
shot 9-piece-made
# The piece in the list bar, chosen into the work area.
xdotool mousemove 1437 520 click 1; sleep 1.5
shot 10-piece-chosen
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
shot 11-saved
# Then by itself: the dialog again, "手动识别" cleared, the same scan, a
# click on the paper's ground; the recognised outlines are confirmed.
xdotool key alt+f; sleep 1; xdotool key l; sleep 2
xdotool mousemove 622 48 click 1; sleep 0.5
xdotool mousemove 32 48 click 1; sleep 2
xdotool type --delay 20 "$out/scan.png"; sleep 0.3
xdotool key Return; sleep 3
xdotool mousemove $(at 5 5) click 1; sleep 4
shot 12-recognised
xdotool mousemove 587 48 click 1; sleep 2
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.5
xdotool key ctrl+s; sleep 3
shot 13-saved
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/roundtrip.gtz" | tee "$out/roundtrip.txt"
# Two pieces, the traced and the recognised one (the file holds hundredths
# of a millimetre).
python3 - "$out/roundtrip.txt" <<'PY'
import re, sys
ok = True
for n, line in enumerate(l for l in open(sys.argv[1]) if l.startswith("piece ")):
    pts = [tuple(map(int, p)) for p in re.findall(r"\((-?\d+), (-?\d+)\)", line)]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    w, h = (max(xs) - min(xs)) / 100, (max(ys) - min(ys)) / 100
    print(f"piece {n}: {w:.2f} x {h:.2f} mm, {len(pts)} points")
    # The traced piece and the recognised rectangle: 60 x 80 mm within a
    # scan pixel by hand, within 0.51 mm by recognition.
    if n == 0: ok = ok and abs(w - 60) <= 0.085 and abs(h - 80) <= 0.085
    if n == 1: ok = ok and abs(w - 60) <= 0.51 and abs(h - 80) <= 0.51
sys.exit(0 if ok and n == 1 else 1)
PY
