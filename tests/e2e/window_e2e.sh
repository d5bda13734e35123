#!/bin/bash
# The real program on a virtual X display with a private PulseAudio null
# sink, driven with xdotool: the window opens where it should, "朗读" is
# heard, "暂停" silences it, "恢复" brings it back, and Esc while it speaks
# ends the program with exit code 0 within a second.
#
#   window_e2e.sh <qingli-tts> <expect-voice: 0|1>
#
# Exits 77 (skipped) when Xvfb is missing, and also, after the window and
# Esc checks, when the program was built without the voice engine (nothing
# to hear then).
set -u
program=$1
expect_voice=${2:-1}

source "$(dirname "$0")/../../scripts/lib/harness.sh"
require_tools Xvfb xdotool xwininfo xprop pulseaudio parec pactl sox
harness_begin

# ---- a display of our own
start_display main 1024x768

# ---- a sound server of our own with a sink that only records
start_sound_server e2e

# What the voice hands to espeak-ng, as the engine writes it for this check.
export QINGLI_VOICE_TRACE="$work/said.txt"

# ---- the program
start_program "$program"
title=$(window_title)
[ "$(xdotool getwindowname "$window")" = "$title" ] || fail "wrong title"
read -r left top width height < <(window_client_geometry "$window")
# No window manager here, so no frame: outer and client size are one.
[ "$left,$top,${width}x$height" = "324,226,375x315" ] ||
  fail "window at $left,$top size ${width}x$height, expected 324,226 375x315"
echo "ok: window \"$title\" at $left,$top, ${width}x$height"

click_read_aloud
sleep 0.3
record 1.5 "$work/speaking.raw"
speaking=$(rms "$work/speaking.raw")
heard=1
if ! audible "$speaking"; then
  [ "$expect_voice" = 0 ] || fail "nothing heard after 朗读 (RMS $speaking)"
  heard=0
fi
if [ "$heard" = 1 ]; then
  echo "ok: 朗读 is heard (RMS $speaking)"

  click_pause_resume
  sleep 0.3
  record 1.5 "$work/paused.raw"
  paused=$(rms "$work/paused.raw")
  silent "$paused" || fail "still heard after 暂停 (RMS $paused)"
  echo "ok: 暂停 silences it (RMS $paused)"

  click_pause_resume
  sleep 0.3
  record 1.5 "$work/resumed.raw"
  resumed=$(rms "$work/resumed.raw")
  audible "$resumed" || fail "nothing heard after 恢复 (RMS $resumed)"
  echo "ok: 恢复 brings it back (RMS $resumed)"

  # What it says is Mandarin: the first sentence as pinyin with tones in
  # the pinyin voice, and nothing but syllables and English words handed on.
  said=$(head -n 1 "$work/said.txt" 2>/dev/null)
  [ "$said" = "$(printf 'cmn-latn-pinyin\thuan1 ying2 shi3 yong4 ben3 gong1 ju4')" ] ||
    fail "欢迎使用本工具。 was handed to espeak-ng as \"$said\""
  grep -qvE "^(cmn-latn-pinyin	[a-z1-5 ,]+|en	[A-Za-z' ,]+)$" "$work/said.txt" &&
    fail "not only pinyin and English words reached espeak-ng: $(cat "$work/said.txt")"
  echo "ok: it says Mandarin: ${said#*	}"
fi

# A sanitizer build checks the whole heap for leaks as it exits, which takes
# longer than the program's own ending; it gets three seconds.
limit_ms=1000
if ldd "$program" | grep -q libasan; then
  limit_ms=3000
fi
xdotool windowfocus --sync "$window"
start=$(date +%s%N)
xdotool key Escape
for _ in $(seq $((limit_ms / 10 + 50))); do kill -0 "$app" 2>/dev/null || break; sleep 0.01; done
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
kill -0 "$app" 2>/dev/null && fail "still running ${elapsed_ms} ms after Esc"
wait "$app"
status=$?
[ "$status" = 0 ] || fail "exit code $status after Esc"
[ "$elapsed_ms" -le "$limit_ms" ] || fail "took ${elapsed_ms} ms to end after Esc (limit ${limit_ms} ms)"
echo "ok: Esc ends the program with exit code 0 in ${elapsed_ms} ms"

# On a screen narrower than the window the left edge is -27, not -28.
start_display small 320x240
start_program "$program"
read -r left top _ < <(window_client_geometry "$window")
corner="$left,$top"
[ "$corner" = "-27,-37" ] || fail "on a 320x240 screen the window is at $corner, expected -27,-37"
echo "ok: on a 320x240 screen the window opens at $corner"
xdotool windowfocus --sync "$window" key Escape
wait "$app" || fail "exit code $? after Esc on the small screen"

# Asked to end by a signal (at logout, say), the program ends, its voice open.
start_program "$program"
kill -TERM "$app"
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.01; done
kill -0 "$app" 2>/dev/null && fail "still running 3 s after SIGTERM"
echo "ok: SIGTERM ends the program"

# With no locale from the environment (no LANG, as on a fresh system), with
# and without voice data, the title reaches window managers and taskbars
# right in both of its properties: WM_NAME (in the locale's encoding,
# which must not fall back to Latin-1) and _NET_WM_NAME (UTF-8).
mkdir -p "$work/empty-voice-data"
for data in "" "ESPEAK_DATA_PATH=$work/empty-voice-data"; do
  label=${data:+without voice data}
  label=${label:-with voice data}
  start_program -i PATH="$PATH" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    PULSE_SERVER="$PULSE_SERVER" ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} $data "$program"
  for property in WM_NAME _NET_WM_NAME; do
    value=$(LC_ALL=C.UTF-8 xprop -id "$window" "$property")
    [[ "$value" =~ ^$property\((COMPOUND_TEXT|UTF8_STRING)\)\ =\ \"$title\"$ ]] ||
      fail "($label) with no LANG the title is $value"
  done
  kill -TERM "$app"
  wait "$app"
  echo "ok ($label): with no LANG, WM_NAME and _NET_WM_NAME both hold the title"
done

if [ "$heard" = 0 ]; then
  echo "SKIP: the sound checks: the program was built without the voice engine, nothing to hear"
  exit 77
fi
