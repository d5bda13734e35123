#!/bin/bash
# The real program at rest leaves the sound device alone: with the window
# open and nothing being read, the default sink is idle or suspended, never
# running. "朗读" starts it, and 5 s after a short text has been read it is
# idle again.
#
#   idle_sink_e2e.sh <qingli-tts>
#
# Exits 77 (skipped) when a tool it needs is missing.
set -u
program=$1

for tool in Xvfb xdotool pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (install xvfb, xdotool, pulseaudio, pulseaudio-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/program.log" ] && { echo "--- program output"; cat "$work/program.log"; }
  exit 1
}

source "$(dirname "$0")/x_session.sh"
start_display idle 1024x768
start_sound_server idle

sink_state() { pactl list sinks short | awk '$2 == "idle" { print $NF }'; }
at_rest() {
  local state
  state=$(sink_state)
  [ "$state" = IDLE ] || [ "$state" = SUSPENDED ] || fail "$1: the sink is $state"
  echo "ok: $1: the sink is $state"
}

"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
window=$(find_program_window)
[ -n "$window" ] || fail "the window did not appear"
sleep 5
at_rest "5 s after opening"

# A short text in place of the sample paragraph, then "朗读".
xdotool mousemove --window "$window" 100 100 click 1 key ctrl+a type "ni hao."
xdotool mousemove --window "$window" 310 230 click 1
for _ in $(seq 60); do [ "$(sink_state)" = RUNNING ] && break; sleep 0.05; done
[ "$(sink_state)" = RUNNING ] || fail "the sink did not run after 朗读"
echo "ok: 朗读 runs the sink"
sleep 5
at_rest "5 s after a short text was read"
kill -0 "$app" 2>/dev/null || fail "the program ended"
