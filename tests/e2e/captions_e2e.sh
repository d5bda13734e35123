#!/bin/bash
# The real window's Chinese captions are drawn with glyphs, not boxes; and
# the same program with only a Latin font is seen drawing boxes, so the
# measure tells the two apart.
#
#   captions_e2e.sh <qingli-tts>
set -u
program=$1
for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (install xvfb, xdotool, imagemagick)"
    exit 77
  fi
done
latin_fonts=/usr/share/fonts/truetype/dejavu
[ -d "$latin_fonts" ] || { echo "SKIP: no DejaVu fonts in $latin_fonts"; exit 77; }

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
  exit 1
}
here=$(dirname "$0")
source "$here/x_session.sh"
source "$here/captions.sh"

# open_window LOG [ENV...]: starts the program and sets `window` to its
# window's id once it has been painted.
open_window() {
  local log=$1
  shift
  env "$@" "$program" >"$log" 2>&1 &
  pids+=($!)
  window=$(find_program_window)
  [ -n "$window" ] || fail "the window did not appear: $(cat "$log")"
  sleep 0.5
}

start_display captions 1024x768
open_window "$work/fonts.log"
echo -n "with the system's fonts: "
captions_drawn_with_glyphs "$window" || fail "the captions are not drawn with glyphs"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null

cat >"$work/latin.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$latin_fonts</dir><cachedir>$work/font-cache</cachedir></fontconfig>
CONF
open_window "$work/latin.log" FONTCONFIG_FILE="$work/latin.conf"
echo -n "with a Latin font only: "
captions_drawn_with_glyphs "$window" && fail "boxes were taken for glyphs"
echo "ok"
