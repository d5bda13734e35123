# The one harness for everything that runs a real window: a private virtual
# display, a private sound server that only records, recordings and their
# level, the program's window and the points of its controls, the Wine
# environment, and one cleanup for all of it. Sourced by the end-to-end,
# fault and Wine tests, the soak, the window benchmark and scripts/run.
#
#   harness_begin
#       Makes the private folder $work and the array $pids, and ends every
#       process in $pids, runs the hooks of harness_on_exit and removes
#       $work when the script exits, however it exits.
#   harness_on_exit COMMAND
#       One more thing to do at the exit, before $work goes.
#   fail MESSAGE...
#       Prints "FAIL: MESSAGE" and the start of $work/program.log, exits 1.
#       A caller may define its own after sourcing this file.
#   require_tools TOOL...
#       Exits 77 (a skipped test) naming the Debian package of the first
#       missing tool, from the project's package list.
#   skip_missing WHAT PACKAGE
#       The same for something other than a tool, WHAT in the package PACKAGE.
#   start_display NAME SIZE [XVFB OPTION...]
#       An Xvfb of SIZE (e.g. 1024x768) on a display number of its own;
#       exports DISPLAY.
#   start_sound_server SINK
#       PulseAudio with one null sink SINK (mono, 22050 Hz) as its default,
#       and only a socket of its own; exports what its clients need.
#   start_recording FILE / stop_recording
#       Records the sink's monitor into FILE (raw, 16-bit, mono, 22050 Hz)
#       until stop_recording, which makes it write out what it has.
#   record SECONDS FILE
#       Both, around a wait of SECONDS.
#   recorded_rms SECONDS
#       Records for SECONDS; prints the RMS amplitude of what was heard.
#   listen_for_sound SECONDS
#       Records in one-second pieces until one is heard or SECONDS have
#       passed; prints the RMS amplitude of the last piece.
#   rms FILE [BYTES]
#       The RMS amplitude (0 to 1) of a recording, or of its last BYTES.
#   audible LEVEL / silent LEVEL
#       Whether an RMS amplitude counts as heard, or as silence.
#   raw_to_wav RAW WAV
#   read_window_from PROGRAM|BUILD
#       Reads the window's definition, as rows, from the qingli-window-rows
#       program of a build folder, or of the build PROGRAM was built in; a
#       Windows build's runs under Wine. start_program does this itself for
#       the first program it starts.
#   read_window_rows FILE
#       The same from a file that qingli-window-rows wrote.
#   window_title
#       The window's title, from its definition.
#   start_program [NAME=VALUE...] PROGRAM [ARGUMENT...]
#       Starts PROGRAM (under Wine for a .exe) with those settings for env,
#       its output in $work/program.log, waits for its window and gives it
#       the focus; sets $app and $window.
#   find_program_window
#       Waits for the program's window to be mapped; prints its id, or
#       nothing after $window_timeout seconds.
#   control_bounds NAME / control_centre NAME
#       "LEFT TOP WIDTH HEIGHT", or "X Y", of a control of the main window in
#       client coordinates, read from the window's definition.
#   click_control NAME
#       A click at the centre of that control of $window; click_edit_box,
#       click_read_aloud and click_pause_resume for the three the tests use.
#   window_answers EXPECTED [SECONDS]
#       Whether the window answers within SECONDS (default 5): it selects the
#       first two characters of the edit box and serves them as the primary
#       selection, which must be EXPECTED.
#   wait_until_window_answers SECONDS EXPECTED
#       Asks until it answers, for up to SECONDS; prints the milliseconds.
#   every_control_answers
#       Types "ping" into the edit box and uses every other control; fails
#       unless the window answers after each.
#   visible_windows
#       How many top-level windows of $app are mapped.
#   ends_on_esc [SECONDS]
#       Esc ends the program with exit code 0 within SECONDS (default 5)
#       and without a crash, or the script fails.
#   wine_environment
#       Exports what every Wine run of the project needs.

harness_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Recordings are mono 16-bit at this rate, everywhere.
readonly sound_rate=22050
# The loudness limits: louder than this is heard, quieter is silence.
readonly audible_rms=0.01
readonly silent_rms=0.001
# How long a window may take to appear; sanitizer builds start slowly.
readonly window_timeout=20

# Tools the harness and its callers use, and the Debian package of each.
declare -A harness_tool_package=(
  [Xvfb]=xvfb [xauth]=xauth [xdotool]=xdotool [xwininfo]=x11-utils [xprop]=x11-utils
  [xclip]=xclip [import]=imagemagick [pulseaudio]=pulseaudio [pactl]=pulseaudio-utils
  [parec]=pulseaudio-utils [pacat]=pulseaudio-utils [sox]=sox [wine64]=wine64
  [wineboot]=wine [wineserver]=wine64 [dbus-run-session]=dbus-daemon
)

skip_missing() {
  local what=$1 package=$2 group
  # The group of the package list that holds it, for the hint.
  group=$(
    source "$harness_root/scripts/lib/common.sh" >/dev/null
    for group in QINGLI_LINUX_TEST_PACKAGES QINGLI_WINDOWS_TEST_PACKAGES QINGLI_DEMO_PACKAGES; do
      declare -n list=$group
      [[ " ${list[*]} " == *" $package "* ]] && { echo "$group"; break; }
    done
  )
  echo "SKIP: $what is missing (Debian package $package${group:+, in $group of scripts/lib/common.sh}; ./scripts/test installs it)"
  exit 77
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip_missing "$tool" "${harness_tool_package[$tool]:-$tool}"
  done
}

harness_exit_hooks=()
harness_on_exit() { harness_exit_hooks+=("$1"); }

harness_stop_all() {
  local pid hook
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for hook in "${harness_exit_hooks[@]}"; do eval "$hook" || true; done
  wait 2>/dev/null || true
  if [ -n "${work:-}" ]; then rm -rf "$work"; fi
}

harness_begin() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/qingli.XXXXXX")
  pids=()
  trap harness_stop_all EXIT
}

fail() {
  echo "FAIL: $*"
  if [ -s "$work/program.log" ]; then
    echo "--- program output"
    head -c 4000 "$work/program.log"
  fi
  exit 1
}

start_display() {
  local name=$1 size=$2
  shift 2
  exec 3>"$work/$name.display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" >"$work/$name.xvfb.log" 2>&1 &
  pids+=($!)
  local _
  for _ in $(seq 100); do [ -s "$work/$name.display" ] && break; sleep 0.1; done
  exec 3>&-
  [ -s "$work/$name.display" ] || fail "Xvfb did not start: $(cat "$work/$name.xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/$name.display")"
}

start_sound_server() {
  sound_sink=$1
  export XDG_RUNTIME_DIR="$work/runtime"
  export PULSE_RUNTIME_PATH="$work/runtime/pulse"
  export PULSE_STATE_PATH="$work/state"
  export PULSE_SERVER="unix:$work/runtime/pulse/native"
  mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
  chmod 700 "$XDG_RUNTIME_DIR"
  local root_flags=()
  [ "$(id -u)" = 0 ] && root_flags=(--system=false)
  pulseaudio "${root_flags[@]}" --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
    --disable-shm=yes \
    --load="module-null-sink sink_name=$sound_sink rate=$sound_rate channels=1" \
    --load="module-native-protocol-unix socket=$work/runtime/pulse/native auth-anonymous=1" \
    >"$work/pulse.log" 2>&1 &
  pids+=($!)
  local _
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || fail "pulseaudio did not start: $(cat "$work/pulse.log")"
  pactl set-default-sink "$sound_sink"
}

# A short latency keeps parec from holding back seconds of sound, and an
# interrupt (not a kill) makes it write out what it has.
start_recording() {
  parec --latency-msec=20 -d "$sound_sink.monitor" --format=s16le --rate="$sound_rate" \
    --channels=1 --file-format=raw "$1" 2>/dev/null &
  recorder=$!
  pids+=("$recorder")
}
stop_recording() {
  kill -INT "$recorder" 2>/dev/null
  wait "$recorder" 2>/dev/null
}
record() {
  start_recording "$2"
  sleep "$1"
  stop_recording
}
recorded_rms() {
  record "$1" "$work/recording.raw"
  rms "$work/recording.raw"
}

# The null sink's monitor sends nothing while nothing plays, so an empty
# recording is silence.
rms() {
  local file=$1 bytes=${2:-}
  if [ ! -s "$file" ]; then
    echo 0
    return
  fi
  if [ -n "$bytes" ]; then tail -c "$bytes" "$file"; else cat "$file"; fi |
    sox -t raw -r "$sound_rate" -e signed -b 16 -c 1 - -n stat 2>&1 |
    awk '/RMS +amplitude/ { print $3 }'
}
listen_for_sound() {
  local level=0 piece
  for piece in $(seq "$1"); do
    record 1 "$work/piece$piece.raw"
    level=$(rms "$work/piece$piece.raw")
    rm -f "$work/piece$piece.raw"
    audible "$level" && break
  done
  echo "$level"
}
audible() { awk -v a="$1" -v limit="$audible_rms" 'BEGIN { exit !(a > limit) }'; }
silent() { awk -v a="$1" -v limit="$silent_rms" 'BEGIN { exit !(a < limit) }'; }
raw_to_wav() { sox -t raw -r "$sound_rate" -e signed -b 16 -c 1 "$1" "$2"; }

# ---- the window, as the program's build describes it (src/ui/window_rows.h)
harness_window_rows=""

read_window_from() {
  local build=$1 printer runner=()
  [ -d "$build" ] || build=$(dirname "$(realpath -m "$build")")
  until [ -f "$build/CMakeCache.txt" ]; do
    [ "$build" != / ] || fail "$1 is in no build folder, so the window's definition is unknown"
    build=$(dirname "$build")
  done
  printer=$build/src/ui/qingli-window-rows
  if [ -f "$printer.exe" ]; then
    printer=$printer.exe
    runner=(wine64)
  fi
  [ -f "$printer" ] || fail "no $printer: build its target, qingli-window-rows"
  harness_window_rows=$("${runner[@]}" "$printer" | tr -d '\r')
  [ -n "$harness_window_rows" ] || fail "$printer printed no window definition"
}
read_window_rows() {
  harness_window_rows=$(tr -d '\r' <"$1")
  [ -n "$harness_window_rows" ] || fail "no window definition in $1"
}

# window_row KIND [KEY]: the first row of that kind (and first field), less
# its kind.
window_row() {
  local kind key rest
  while IFS=$'\t' read -r kind key rest; do
    if [ "$kind" = "$1" ] && { [ $# = 1 ] || [ "$key" = "$2" ]; }; then
      printf '%s\t%s\n' "$key" "$rest"
      return 0
    fi
  done <<<"$harness_window_rows"
  echo "FAIL: the window's definition has no $1 row${2:+ for $2}" >&2
  return 1
}
window_title() {
  local row
  row=$(window_row title) || return 1
  echo "${row%%$'\t'*}"
}

# Where window $1's client area stands on the screen: "left top width height".
window_client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

find_program_window() {
  local title
  title=$(window_title) || return 1
  timeout "$window_timeout" xdotool search --sync --name "^$title\$" | head -n1
}

start_program() {
  local settings=()
  while [[ $# -gt 0 && ($1 == *=* || $1 == -*) ]]; do
    settings+=("$1")
    shift
  done
  local runner=()
  [[ $1 == *.exe ]] && runner=(wine64)
  [ -n "$harness_window_rows" ] || read_window_from "$1"
  env "${settings[@]}" "${runner[@]}" "$@" >"$work/program.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(find_program_window)
  [ -n "$window" ] || fail "the window did not appear${settings[*]:+ (${settings[*]})}"
  xdotool windowfocus --sync "$window"
}

control_bounds() {
  local row left top width height
  row=$(window_row control "$1") || return 1
  IFS=$'\t' read -r _ _ left top width height _ <<<"$row"
  echo "$left $top $width $height"
}
control_centre() {
  local bounds left top width height
  bounds=$(control_bounds "$1") || return 1
  read -r left top width height <<<"$bounds"
  echo "$((left + width / 2)) $((top + height / 2))"
}
click_control() {
  local centre x y
  centre=$(control_centre "$1") || fail "the window's definition has no control $1"
  read -r x y <<<"$centre"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
click_edit_box() { click_control 编辑框1; }
click_read_aloud() { click_control 按钮_朗读; }
click_pause_resume() { click_control 按钮_暂停; }

# ---- whether the window answers
# The first two characters of the text the edit box opens with.
sample_start="欢迎"

# A click in the edit box gives it the focus (a button keeps it after a
# click), then it selects the first two characters (Ctrl+Home, Shift+Right
# twice), which makes it the owner of the primary selection, and serves
# that selection to xclip. All of that needs the program's event loop, so
# an answer in time shows the window handled everything sent before.
window_answers() {
  local expected=$1 limit=${2:-5} got
  xdotool windowfocus --sync "$window"
  click_edit_box
  xdotool key ctrl+Home shift+Right shift+Right
  got=$(timeout "$limit" xclip -o -selection primary 2>/dev/null | tr -d '\0')
  [ "$got" = "$expected" ]
}

wait_until_window_answers() {
  local limit=$1 expected=$2 start deadline
  start=$(date +%s%N)
  deadline=$((start + limit * 1000000000))
  until window_answers "$expected" 5; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
  echo $((($(date +%s%N) - start) / 1000000))
}

# The main window only, unless a message box or dialog opened.
visible_windows() {
  xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l
}

ends_on_esc() {
  local limit=${1:-5} _ status
  xdotool windowfocus --sync "$window" key Escape
  for _ in $(seq $((limit * 20))); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$app" 2>/dev/null && fail "still running $limit s after Esc"
  wait "$app"
  status=$?
  [ "$status" = 0 ] || fail "exit code $status after Esc"
  ! grep -qE "Aborted|core dumped|Sanitizer" "$work/program.log" ||
    fail "the program's output reports a crash"
}

every_control_answers() {
  click_edit_box
  xdotool key ctrl+a
  xdotool type --delay 20 "ping"
  window_answers "pi" || fail "the edit box did not take typed text"
  click_read_aloud
  window_answers "pi" || fail "no answer after 朗读"
  click_pause_resume
  window_answers "pi" || fail "no answer after 暂停"
  click_pause_resume
  window_answers "pi" || fail "no answer after 恢复"
  # Sliders: a click on the groove moves them a page.
  click_control 滑块条_音量
  click_control 滑块条_速度
  window_answers "pi" || fail "no answer after the sliders were clicked"
}

wine_environment() {
  export PATH="/usr/lib/wine:$PATH"
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No browser engine or .NET runtime is wanted, so Wine asks for neither.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}
