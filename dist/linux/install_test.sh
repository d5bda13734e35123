#!/bin/bash
# Installs the build into a scratch folder and checks that each file is
# where a desktop, a man reader and a package expect it, and is what it
# claims to be.
set -u
build=$1
app_id=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failed=0
# A failed check: said, counted in the exit status, and the checks go on.
record_failure() {
  echo "FAIL: $*"
  failed=1
}

DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
usr=$root/usr

for program in qingli-tts qingli-say; do
  [ -x "$usr/bin/$program" ] || record_failure "bin/$program is missing"
  page=$usr/share/man/man1/$program.1.gz
  if [ -f "$page" ]; then
    # The page renders without a warning and names its program and version.
    text=$(gzip -dc "$page" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>"$work/man.err")
    [ -s "$work/man.err" ] && record_failure "$program.1: $(cat "$work/man.err")"
    grep -q "^NAME" <<<"$text" || record_failure "$program.1 has no NAME section"
    grep -q "$program $version\|qingli-tts $version" <<<"$text" ||
      record_failure "$program.1 has no version"
  else
    record_failure "man1/$program.1.gz is missing"
  fi
done
[ "$("$usr/bin/qingli-tts" --version)" = "qingli-tts $version" ] ||
  record_failure "the installed qingli-tts does not print its version"

[ -f "$usr/share/applications/$app_id.desktop" ] || record_failure "the desktop entry is missing"
[ -f "$usr/share/metainfo/$app_id.metainfo.xml" ] || record_failure "the metainfo is missing"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  record_failure "the metainfo has no release entry for $version"

# Each icon of the theme is a PNG of its folder's size, and not empty.
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/qingli-tts.png
  if [ ! -f "$icon" ]; then
    record_failure "the ${size}px icon is missing"
    continue
  fi
  geometry=$(identify -format '%wx%h' "$icon" 2>&1)
  [ "$geometry" = "${size}x${size}" ] || record_failure "the ${size}px icon is $geometry"
  opaque=$(convert "$icon" -alpha extract -threshold 50% -format '%[fx:mean]' info: 2>&1)
  awk -v m="$opaque" 'BEGIN { exit !(m > 0.5) }' ||
    record_failure "the ${size}px icon is mostly empty ($opaque)"
done

# The scalable icon, rendered at 256 px by the renderer desktops use for the
# icon theme, is the same picture as the 256 px one.
scalable=$usr/share/icons/hicolor/scalable/apps/qingli-tts.svg
if [ -f "$scalable" ]; then
  rsvg-convert -w 256 -h 256 "$scalable" -o "$work/scalable.png" 2>"$work/svg.err" ||
    record_failure "the scalable icon does not render: $(cat "$work/svg.err")"
  error=$(compare -metric RMSE "$work/scalable.png" \
    "$usr/share/icons/hicolor/256x256/apps/qingli-tts.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/')
  awk -v e="$error" 'BEGIN { exit !(e < 0.05) }' ||
    record_failure "the scalable icon differs from the 256 px one (RMSE $error)"
else
  record_failure "the scalable icon is missing"
fi

# The reading's table is carried, and every piece of data under
# share/qingli-tts that is not the program's own is named in the copyright
# file with its licence.
[ -s "$usr/share/qingli-tts/pinyin.table" ] ||
  record_failure "the reading's pinyin table is missing"
copyright=$usr/share/doc/qingli-tts/copyright
if [ -f "$copyright" ]; then
  grep -q "^License: GPL-3.0-or-later$" "$copyright" ||
    record_failure "the copyright file has no SPDX licence"
  grep -q "^#" "$copyright" && record_failure "the copyright file kept the notes for its editors"
  for data in "$usr"/share/qingli-tts/*; do
    name=usr/share/qingli-tts/$(basename "$data")
    [ "$name" = usr/share/qingli-tts/ATTRIBUTION.md ] && continue
    grep -qxF "Files: $name" "$copyright" || record_failure "the copyright file does not name $name"
  done
else
  record_failure "the copyright file is missing"
fi

# The voice's synthesis and sound output, a module the programs load.
[ -n "$(find "$usr"/lib*/ -path '*/qingli-tts/libqingli_voice_output.so' 2>/dev/null)" ] ||
  record_failure "the voice output module is missing"

# Nothing else: no test programs, no other libraries, no headers.
unexpected=$(cd "$root" && find . -type f | grep -v -E \
  '^\./usr/(bin/qingli-(tts|say)|lib[^/]*(/[^/]+)?/qingli-tts/libqingli_voice_output\.so|share/(applications|metainfo|icons/hicolor|man/man1|doc/qingli-tts|qingli-tts)/)')
[ -z "$unexpected" ] || record_failure "installed besides: $unexpected"

[ "$failed" -eq 0 ] && echo "ok: $(cd "$root" && find . -type f | wc -l) files installed"
exit "$failed"
