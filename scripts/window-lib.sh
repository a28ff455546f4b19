# Shared by the scripts that drive the real program under a virtual X
# display: wait_for_window PID sets $win to the program's first visible
# window (giving up after 20 s) and waits for it to settle.
wait_for_window() {
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "no window"; kill "$1"; exit 1; }
  sleep 2
}
