#!/usr/bin/env bash
# Walk and compare in the real program under a virtual X display: opens the
# front and back pieces of the merge-adjust demo file, chooses the walk tool
# on the piece tool bar, clicks the front's lower side corner and then a
# corner of the turned back piece (the front is laid on it, the walk dialog
# beside the view), clicks the back's next corner (the front walks there),
# presses "加剪口" in the dialog for a notch pair, ends the walk with a right
# click, saves with Ctrl+S and quits; gtz-roundtrip reports what the file holds.
# Usage: scripts/demo/sew-up-demo.sh BUILD_DIR OUT_DIR
#   (run under xvfb-run -a -s "-screen 0 1600x1200x24": the positions assume
#   the window fills that screen)
set -euo pipefail
build=${1:-build/test}
out=${2:-/tmp/sew-up-demo}
demo_file=tests/fixtures/gtz/merge-adjust-pieces.gtz
# No window manager: the window at the screen's top left without a frame,
# the walk window where the program puts it (the view's top right).
. "$(dirname "$0")/demo-lib.sh"
xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1200; sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
shot sew-up-pieces
# The walk button: the tenth of the piece tool bar.
click ${TOOL_X:-21} ${TOOL_Y:-998} 1; sleep 0.5
xdotool mousemove 900 700; sleep 0.5
shot sew-up-tool
# The front's lower side corner, then the back's left corner.
click ${FRONT_X:-294} ${FRONT_Y:-556} 1
click ${BACK_X:-243} ${BACK_Y:-384} 1
sleep 1
shot sew-up-laid-on
# The back's lower corner: the front walks along the back's seam there.
click ${NEXT_X:-460} ${NEXT_Y:-509} 1
sleep 1.5
shot sew-up-walked
# "加剪口" in the walk window: a notch on each seam where the walk stands.
click ${NOTCH_X:-1269} ${NOTCH_Y:-170} 1; sleep 1
xdotool mousemove 900 700; sleep 0.5
shot sew-up-notches
click 900 900 3; sleep 1
shot sew-up-ended
demo_finish
