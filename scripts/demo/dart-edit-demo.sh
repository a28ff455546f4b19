#!/usr/bin/env bash
# Edits a tapered dart on a piece in the real program under a virtual X
# display: opens a copy of tests/fixtures/gtz/every-kind.gtz (opened.png), chooses
# the adjust tool and right-clicks the tapered dart of the "Border darts"
# piece: the tapered dart dialog opens with the dart's measures per size
# (dialog.png). A new length is typed for every size (typed.png) and OK moves
# the dart's tip (edited.png). Saves with Ctrl+S and quits; gtz-roundtrip
# reports what the file holds.
# Positions (screen pixels, the window moved to the top left and made 1600x1200;
# the defaults are those of the default bar layout): DART_X/DART_Y a point on
# the dart's upper leg (waist to tip), LENGTH_X and ROW_Y/ROW_H the length (D2)
# column's cells, OK_X/OK_Y the OK button, PRE_CLICKS "x,y ..." clicks before
# the typing (the grid's scroll arrow, to the length column), LENGTHS one new
# length in cm per size (the file has two).
# Usage: scripts/demo/dart-edit-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24")
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/dart-edit-demo}
demo_file=tests/fixtures/gtz/every-kind.gtz
DART_X=${DART_X:-752} DART_Y=${DART_Y:-528}
LENGTH_X=${LENGTH_X:-790} ROW_Y=${ROW_Y:-454} ROW_H=${ROW_H:-23}
OK_X=${OK_X:-918} OK_Y=${OK_Y:-726}
PRE_CLICKS=${PRE_CLICKS-845,674 845,674 845,674 845,674 845,674 845,674}
wm=""
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 1500)) $((Y + 150)); sleep 0.8
shot opened
[ -n "${STOP_AFTER_OPEN:-}" ] && { demo_finish; [ -n "$wm" ] && kill "$wm" 2>/dev/null; exit 0; }
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key a; sleep 0.5
xdotool mousemove $DART_X $DART_Y; sleep 0.5
click $DART_X $DART_Y 3
sleep 1.5
shot dialog
# Clicks that bring the length column into view (the grid's scroll arrow).
for at in ${PRE_CLICKS:-}; do click "${at%,*}" "${at#*,}" 1; done
[ -n "${PRE_CLICKS:-}" ] && shot scrolled
[ -n "${STOP_AFTER_DIALOG:-}" ] && { xdotool key Escape; sleep 0.5; demo_finish; [ -n "$wm" ] && kill "$wm" 2>/dev/null; exit 0; }
row=0
for length in ${LENGTHS:-5 7}; do
  click $LENGTH_X $((ROW_Y + ROW_H * row)) 1
  # The cell's text replaced whole: Return may have opened this cell already.
  xdotool key ctrl+a; xdotool type --delay 100 "$length"; xdotool key Return; sleep 0.4
  row=$((row + 1))
done
xdotool mousemove $((X + 1500)) $((Y + 150)); sleep 0.5
shot typed
click $OK_X $OK_Y 1
sleep 1
xdotool mousemove $((X + 1500)) $((Y + 150)); sleep 0.8
shot edited
demo_finish
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
