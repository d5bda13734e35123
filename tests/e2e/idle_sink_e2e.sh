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
source "$(dirname "$0")/../../scripts/lib/harness.sh"
harness_begin
require_tools Xvfb xdotool pulseaudio pactl
start_display idle 1024x768
start_sound_server idle

sink_state() { pactl list sinks short | awk '$2 == "idle" { print $NF }'; }
at_rest() {
  local state
  state=$(sink_state)
  [ "$state" = IDLE ] || [ "$state" = SUSPENDED ] || fail "$1: the sink is $state"
  echo "ok: $1: the sink is $state"
}

start_program "$program"
sleep 5
at_rest "5 s after opening"

# A short text in place of the sample paragraph, then "朗读".
click_edit_box
xdotool key ctrl+a type "ni hao."
click_read_aloud
for _ in $(seq 60); do [ "$(sink_state)" = RUNNING ] && break; sleep 0.05; done
[ "$(sink_state)" = RUNNING ] || fail "the sink did not run after 朗读"
echo "ok: 朗读 runs the sink"
sleep 5
at_rest "5 s after a short text was read"
kill -0 "$app" 2>/dev/null || fail "the program ended"
