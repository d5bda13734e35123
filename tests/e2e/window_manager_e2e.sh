#!/bin/bash
# The real program under a real window manager (openbox on a virtual X
# display): the window opens centred in its designed frame, and when the
# window manager is asked to make it full screen or maximised, the window
# stays where it stood, in that frame. It asks several times, from the
# centre and from a place the window was moved to, since the window
# manager's own configuration may reach the program before or after the
# program refuses.
#
#   window_manager_e2e.sh <qingli-tts>
#
# Exits 77 (skipped) when a tool it needs is missing.
set -u
program=$1
source "$(dirname "$0")/../../scripts/lib/harness.sh"
harness_begin
require_tools Xvfb xdotool xwininfo xprop openbox wmctrl
start_display wm 1024x768

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

# The frame's outer geometry: the client's place and size with the frame
# the window manager says it drew around it.
frame_geometry() {
  local extents left right top bottom x y width height
  read -r x y width height < <(window_client_geometry "$window")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  echo "$((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
}
window_state() { xprop -id "$window" _NET_WM_STATE | sed -n 's/.* = //p'; }

# Waits until the frame stands at $1 (as frame_geometry prints it) and stays
# there, with no full-screen or maximised state, for half a second.
settles_at() {
  local expected=$1 _ got
  for _ in $(seq 30); do
    sleep 0.5
    got=$(frame_geometry)
    [ "$got" = "$expected" ] && [ -z "$(window_state)" ] && return 0
  done
  fail "the frame stands at $got (state: $(window_state)), expected $expected"
}

start_program "$program"
# Centred on the 1024 x 768 screen, 375 x 315 with the frame.
designed="324,226 375x315"
settles_at "$designed"
echo "ok: opens at $designed with openbox's frame"

refuses_from() {
  local place=$1 round
  for round in 1 2 3; do
    wmctrl -i -r "$window" -b add,fullscreen
    settles_at "$place"
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    settles_at "$place"
  done
  echo "ok: full screen and maximise refused three times, the frame still at $place"
}
refuses_from "$designed"

xdotool windowmove "$window" 100 80
moved=$(sleep 0.5; frame_geometry)
[ "$moved" != "$designed" ] || fail "the window did not move"
settles_at "$moved"
refuses_from "$moved"
kill -0 "$app" 2>/dev/null || fail "the program ended"
