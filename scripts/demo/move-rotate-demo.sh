#!/usr/bin/env bash
# The move-rotate adjustment in the real program under a virtual X display:
# opens a copy of the every-kind file, drafts a front shoulder and armhole and,
# apart from them, an upright back shoulder and armhole with the pen, chooses
# the walk tool, picks the back shoulder near its neck end (the walk tool
# hands the click over) and the front shoulder near its neck end (the back is
# laid on the front), takes the back armhole as a member of the back and the
# front armhole (with Shift) of the front,
# drags the front's shoulder end onto the back's and then the joined node
# across the join, writes back with a right click, saves with Ctrl+S and
# quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/move-rotate-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/move-rotate-demo}
demo_file=tests/fixtures/gtz/every-kind.gtz
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click "$3"; sleep 0.6; }
# A straight line with the pen: both ends clicked, a right click on the
# second asks for its length, Enter keeps it.
segment() {
  click "$1" "$2" 1
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)); sleep 0.3
  click "$3" "$4" 1
  click "$3" "$4" 3; sleep 0.5
  xdotool key Return; sleep 0.6
}
segment 900 1000 1080 900    # front shoulder A-B
segment 1080 900 1120 1100   # front armhole B-C
segment 1300 1050 1300 850   # back shoulder P-Q
segment 1300 850 1420 880    # back armhole Q-R
xdotool mousemove 1500 1150; sleep 0.5
shot move-rotate-drafted
# The walk button: the tenth of the piece tool bar.
click ${TOOL_X:-21} ${TOOL_Y:-998} 1
xdotool mousemove 1000 700; sleep 0.5
# The back shoulder near P (the walk tool hands the click over), then the
# front shoulder near A: the back is laid on the front.
click 1300 1020 1
xdotool mousemove 940 985; sleep 0.3; xdotool mousemove 936 980; sleep 0.5
click 936 980 1
# The back armhole as a member of the back, the front armhole (Shift) of the front.
xdotool mousemove 1365 867; sleep 0.3
click 1360 865 1
xdotool mousemove 1105 995; sleep 0.3
xdotool keydown shift; sleep 0.3
click 1100 1000 1
xdotool keyup shift; sleep 0.3
xdotool mousemove 1400 1100; sleep 0.5
shot move-rotate-members
click 1500 1150 3
xdotool mousemove 1400 1100; sleep 0.5
shot move-rotate-laid-on
# The front's shoulder end dragged onto the back's (it snaps there) ...
xdotool mousemove 1082 898; sleep 0.3
click 1080 900 1
xdotool mousemove 1078 901; sleep 0.3; xdotool mousemove 1075 902; sleep 0.5
click 1075 902 1
# ... and the joined node across the join: both parts follow.
xdotool mousemove 1078 905; sleep 0.3
click 1075 902 1
xdotool mousemove 1090 890; sleep 0.3; xdotool mousemove 1110 860; sleep 0.6
shot move-rotate-dragged
click 1110 860 1
xdotool mousemove 1400 1100; sleep 0.5
# A right click on nothing writes the copies back where each part was drawn.
click 1500 1150 3
xdotool mousemove 1400 1100; sleep 0.5
shot move-rotate-written-back
demo_finish
