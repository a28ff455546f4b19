# Shared by the scripts that draft by mouse in the real program under a
# virtual X display. Sourced with $build and $out set, it opens a copy of an
# empty design file (or of $demo_file), finds the window and sets its middle ($cx, $cy) and the
# click helper; demo_finish then saves with Ctrl+S, takes a screenshot, quits
# and has gtz-roundtrip report what the file holds.
mkdir -p "$out"
cp "${demo_file:-tests/fuzz/corpus/minimal.gtz}" "$out/demo.gtz"
export QT_QPA_PLATFORM=xcb
. "$(dirname "${BASH_SOURCE[0]}")/window-lib.sh"
# shot NAME: the whole screen as $out/NAME.png, as the screen shows it (not
# xwd, which paints a dialog opened from another dialog black).
shot() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/xgrab.py" "$out/$1.png"
}
# Starts the program on a file (its output to a log) and waits for its window:
# sets $pid and $win.
demo_open() {
  "$build/bin/vl-gtz" "$1" >"$2" 2>&1 &
  pid=$!
  wait_for_window "$pid"
}
demo_open "$out/demo.gtz" "$out/program.log"
eval "$(xdotool getwindowgeometry --shell "$win")"
# Points well inside the work area, below the bars.
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# File, Open of $out/FILE.
open_file() {  # file
  xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
  xdotool key ctrl+o; sleep 1.5
  xdotool type --delay 20 "$out/$1"; sleep 0.3
  xdotool key Return; sleep 2
}
# File, Open of $out/FILE: a screenshot NAME-message.png of what the program
# says, then NAME-after.png once the message is closed.
open_and_shoot() {  # name, file
  open_file "$2"
  python3 "$(dirname "${BASH_SOURCE[0]}")/xgrab.py" "$out/$1-message.png"
  xdotool key Return; sleep 1
  python3 "$(dirname "${BASH_SOURCE[0]}")/xgrab.py" "$out/$1-after.png"
}
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click "$3"; sleep 0.3; }

# Waits of box_rectangle; a script may redefine them after sourcing this.
rectangle_dialog_opened() { sleep 1; }
rectangle_dialog_closed() { sleep 0.5; }
# A rectangle by a box over empty space (its size dialog answered with OK),
# then the scissors boxing its four lines: the contour shows filled.
box_rectangle() {
xdotool mousemove $((cx - 200)) $((cy - 120)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx)) $((cy)); sleep 0.2
xdotool mousemove $((cx + 200)) $((cy + 120)); sleep 0.2
xdotool mouseup 1; rectangle_dialog_opened
xdotool key Return; rectangle_dialog_closed
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key w; sleep 0.5
xdotool mousemove $((cx - 260)) $((cy - 180)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((cx + 100)) $((cy + 100)); sleep 0.2
xdotool mousemove $((cx + 260)) $((cy + 180)); sleep 0.2
xdotool mouseup 1; sleep 1
xdotool mousemove $((cx + 300)) $((cy + 200)); sleep 0.5
}

# A line of three points drawn with the pen, cut at its middle point with the
# snipping tool (Shift+C) and joined again; shots selected, cut, both, joined.
draft_cut_join() {
# A line of three points; a right click ends it.
click $((cx - 300)) $((cy - 100)) 1
click $((cx - 100)) $((cy - 100)) 1
click $((cx + 100)) $((cy - 100)) 1
click $((cx + 100)) $((cy - 100)) 3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key shift+c; sleep 0.5
# Select the line between its points, then cut it at the middle point.
click $((cx - 200)) $((cy - 100)) 1
shot selected
click $((cx - 100)) $((cy - 100)) 1
shot cut
# Both halves selected, a right click joins them into the first.
click $((cx - 200)) $((cy - 100)) 1
click $((cx)) $((cy - 100)) 1
shot both
click $((cx)) $((cy - 100)) 3
shot joined
}

# File, Exit; a saved document asks nothing.
demo_quit() {
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key alt+f; sleep 0.5; xdotool key x
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not quit"; kill "$pid"; fi
wait "$pid" 2>/dev/null || true
}

demo_finish() {
xdotool mousemove $((cx + 350)) $((cy + 200)); sleep 0.3
xdotool windowfocus "$win" 2>/dev/null || true; sleep 0.3
xdotool key ctrl+s; sleep 1.5
shot screenshot
demo_quit
"$build/bin/gtz-roundtrip" "$out/demo.gtz" "$out/demo-again.gtz" | grep -v '^peak'
}
