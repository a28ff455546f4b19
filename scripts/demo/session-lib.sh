# Shared by the scripts that drive a whole session of the real program
# (sourced after window-lib.sh, with $here, $out and $program set): screenshots
# into $out, keys and clicks with the pauses the program needs, a drag, the
# main window brought to the front, the place of a window by its name, and
# start, which runs $program (its output appended to $out/program.log) and
# sets $pid and $win.
shot() { python3 "$here/xgrab.py" "$out/$1.png"; sleep 0.2; }
key() { xdotool key "$@"; sleep 0.6; }
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click "${3:-1}"; sleep 0.6; }
drag() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.2
         xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); sleep 0.2
         xdotool mousemove "$3" "$4"; sleep 0.2; xdotool mouseup 1; sleep 1; }
focus() { xdotool windowactivate "$win" 2>/dev/null || true; sleep 0.4; }
# The reported place of the program's window named $1 (X and Y, as xdotool
# gives them), waiting for it to show.
dialog_at() {
  local w
  for _ in $(seq 1 30); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      if [ "$(xdotool getwindowname "$w")" = "$1" ]; then
        eval "$(xdotool getwindowgeometry --shell "$w")"
        return 0
      fi
    done
    sleep 0.3
  done
  echo "no window named $1"; return 1
}
start() {
  "$program" "$@" >>"$out/program.log" 2>&1 &
  pid=$!
  wait_for_window "$pid"
  xdotool windowsize "$win" 1600 970; xdotool windowmove "$win" 0 0; sleep 1.5
}
