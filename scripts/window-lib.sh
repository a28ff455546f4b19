# Shared by the scripts that drive the real program under a virtual X
# display: wait_for_window PID sets $win to the program's main window and
# waits for it to settle (giving up after 30 s). The splash screen shows
# first and goes; the main window is the first one wider than it.
wait_for_window() {
  win=""
  local w
  for _ in $(seq 1 150); do
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^WIDTH=')" || continue
      if [ "${WIDTH:-0}" -ge 640 ]; then win=$w; break 2; fi
    done
    sleep 0.2
  done
  [ -n "$win" ] || { echo "no window"; kill "$1"; exit 1; }
  sleep 2
}
