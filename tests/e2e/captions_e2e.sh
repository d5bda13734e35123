#!/bin/bash
# The real window's Chinese captions are drawn with glyphs, not boxes; and
# the same program with only a Latin font is seen drawing boxes, so the
# measure tells the two apart.
#
#   captions_e2e.sh <qingli-tts>
set -u
program=$1
here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"
harness_begin
source "$here/captions.sh"
require_tools Xvfb xdotool import compare
latin_fonts=/usr/share/fonts/truetype/dejavu
[ -d "$latin_fonts" ] || { echo "SKIP: no DejaVu fonts in $latin_fonts"; exit 77; }

start_display captions 1024x768
start_program "$program"
sleep 0.5 # its first paint
echo -n "with the system's fonts: "
captions_drawn_with_glyphs "$window" || fail "the captions are not drawn with glyphs"
ends_on_esc

cat >"$work/latin.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$latin_fonts</dir><cachedir>$work/font-cache</cachedir></fontconfig>
CONF
start_program FONTCONFIG_FILE="$work/latin.conf" "$program"
sleep 0.5
echo -n "with a Latin font only: "
captions_drawn_with_glyphs "$window" && fail "boxes were taken for glyphs"
echo "ok"
