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
#   listen_for_sound SECONDS
#       Records in one-second pieces until one is heard or SECONDS have
#       passed; prints the RMS amplitude of the last piece.
#   rms FILE [BYTES]
#       The RMS amplitude (0 to 1) of a recording, or of its last BYTES.
#   audible LEVEL / silent LEVEL
#       Whether an RMS amplitude counts as heard, or as silence.
#   raw_to_wav RAW WAV
#   find_program_window
#       Waits for the program's window to be mapped; prints its id, or
#       nothing after $window_timeout seconds.
#   control_bounds NAME / control_centre NAME
#       "LEFT TOP WIDTH HEIGHT", or "X Y", of a control of the main window in
#       client coordinates, read from the window's definition.
#   click_control NAME
#       A click at the centre of that control of $window.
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
  [wineboot]=wine [wineserver]=wine64
)

require_tools() {
  local tool package group
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    package=${harness_tool_package[$tool]:-$tool}
    # The group of the package list that holds it, for the hint.
    group=$(
      source "$harness_root/scripts/lib/common.sh" >/dev/null
      for group in QINGLI_LINUX_TEST_PACKAGES QINGLI_WINDOWS_TEST_PACKAGES QINGLI_DEMO_PACKAGES; do
        declare -n list=$group
        [[ " ${list[*]} " == *" $package "* ]] && { echo "$group"; break; }
      done
    )
    echo "SKIP: $tool is missing (Debian package $package${group:+, in $group of scripts/lib/common.sh}; ./scripts/test installs it)"
    exit 77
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

# The window's title and its controls' bounds, as the definition gives them.
harness_window_definition=$harness_root/src/ui/main_window.cpp
program_title=$(sed -n 's/^ *\.title = "\(.*\)",$/\1/p' "$harness_window_definition")

# Where window $1's client area stands on the screen: "left top width height".
window_client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

find_program_window() {
  timeout "$window_timeout" xdotool search --sync --name "^$program_title\$" | head -n1
}

control_bounds() {
  local bounds
  bounds=$(awk -v name="{\"$1\"," '
    index($0, name) && match($0, /\{-?[0-9]+, -?[0-9]+, [0-9]+, [0-9]+\}/) {
      bounds = substr($0, RSTART + 1, RLENGTH - 2); gsub(",", "", bounds); print bounds; exit
    }' "$harness_window_definition")
  [ -n "$bounds" ] || { echo "FAIL: no bounds for $1 in $harness_window_definition" >&2; return 1; }
  echo "$bounds"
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

wine_environment() {
  export PATH="/usr/lib/wine:$PATH"
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No browser engine or .NET runtime is wanted, so Wine asks for neither.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}
