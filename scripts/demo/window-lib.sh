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

# copy_program_files SOURCE_BUILD DEST: the program, its language files and
# resources (plot fonts too) into DEST/bin.
copy_program_files() {
  local f
  mkdir -p "$2/bin"
  for f in vl-gtz gtz-roundtrip GTZ_Chs.LAN GTZ_En.LAN Splash.png plotter.lst HZ_BIG5.fnt HZ_GB.fnt english.fnt thai.fnt; do
    [ -e "$1/bin/$f" ] && cp "$1/bin/$f" "$2/bin/"
  done
  return 0
}

# add_program_keys DEST "KEY = COMMAND"...: gives the language files copied
# into DEST/bin the accelerators named (for commands no bar or key reaches).
add_program_keys() {
  local dest=$1 lan key
  shift
  for lan in "$dest"/bin/GTZ_*.LAN; do
    for key in "$@"; do
      sed -i "s/^\[Accelerators 101\]\$/[Accelerators 101]\n$key/" "$lan"
    done
  done
}

# copy_program_with_keys SOURCE_BUILD "KEY = COMMAND"...: both of the above
# into a new folder; sets $build to the copy.
copy_program_with_keys() {
  local source=$1
  shift
  build=$(mktemp -d)
  copy_program_files "$source" "$build"
  add_program_keys "$build" "$@"
}

# xdotool's name of a key of the command table: "Shift+C" -> "shift+c",
# "Ctrl+F7" -> "ctrl+F7", "F9" -> "F9".
keyname() {
  local k=$1
  k=${k//Ctrl+/ctrl+}; k=${k//Shift+/shift+}; k=${k//Alt+/alt+}
  case $k in *+?) k="${k%?}$(printf '%s' "${k: -1}" | tr 'A-Z' 'a-z')";; ?) k=$(printf '%s' "$k" | tr 'A-Z' 'a-z');; esac
  printf '%s' "$k"
}

# tool_group_index BAR COMMAND: the zero-based place, among the groups of the
# fixed tool bar BAR (ID_DESIGN_BAR, ID_PATTERN_BAR, ID_GRADING_BAR), of the
# group that holds COMMAND (ID_TOOL_...), read from the program's own table of
# those bars, so a click follows the bar when its groups move.
tool_group_index() {
  python3 - "$(dirname "${BASH_SOURCE[0]}")/../../src/settings/FixedToolBars.cpp" "$1" "$2" <<'PY'
import re, sys
text, bar, command = open(sys.argv[1]).read(), sys.argv[2], sys.argv[3]
start = text.index("{" + bar + ",")
groups_start = text.index("{{", start)
depth, end = 0, groups_start
for end in range(groups_start, len(text)):
    depth += {"{": 1, "}": -1}.get(text[end], 0)
    if depth == 0: break
groups = re.findall(r"\{([^{}]*)\}", text[groups_start:end + 1])
for n, group in enumerate(groups):
    if command in re.findall(r"\w+", group):
        print(n); sys.exit(0)
sys.exit("no " + command + " on " + bar)
PY
}

# other_window_at: the program's ($pid) visible window other than its main
# window ($win), a dialog whose title may change (waiting up to 9 s): $dlg,
# and its inside on the screen, $DX, $DY, $DW, $DH.
other_window_at() {
  local w info
  dlg=""
  for _ in $(seq 1 30); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      if [ "$w" != "$win" ]; then dlg=$w; break 2; fi
    done
    sleep 0.3
  done
  [ -n "$dlg" ] || { echo "no dialog"; return 1; }
  info=$(xwininfo -id "$dlg")
  DX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  DY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  DW=$(sed -n 's/.*Width: *//p' <<<"$info")
  DH=$(sed -n 's/.*Height: *//p' <<<"$info")
}
