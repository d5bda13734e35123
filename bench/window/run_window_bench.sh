#!/bin/bash
# Runs the window benchmark on a private virtual display with a private
# PulseAudio null sink. Prints figures; passes or fails nothing.
#
#   bench/window/run_window_bench.sh [build dir, default build/linux]
set -u
build=${1:-build/linux}
program="$build/src/platform/posix/qt/qingli-tts"
bare="$build/bench/window/qingli_bare_window"
bench="$build/bench/window/qingli_window_bench"
for file in "$program" "$bare" "$bench"; do
  [ -x "$file" ] || { echo "missing $file: build the preset first"; exit 1; }
done

source "$(dirname "$0")/../../scripts/lib/harness.sh"
require_tools Xvfb pulseaudio pactl pacat parec
harness_begin
start_display bench 1024x768
start_sound_server bench
# A stream of zeros keeps the sink running, so its monitor delivers sound
# continuously and the time a piece arrives follows the sink's clock; the
# zeros add nothing to what is measured.
pacat --playback --latency-msec=10 -d bench --format=s16le --rate="$sound_rate" --channels=1 \
  </dev/zero >/dev/null 2>&1 &
pids+=($!)

echo "Machine: $(nproc) cores, $(uname -r); Xvfb without a window manager"
"$bench" "$program" "$bare" bench; echo "benchmark exit status $?"
