# Sourced: whether the window's Chinese captions are drawn with glyphs.
# Without a font that has Chinese characters every character is drawn as
# the same empty box, so two different captions of two characters look
# alike; with one they differ.
#
# The two pairs compared, inside the controls (client coordinates):
# "朗读" and "暂停" on the buttons, "音量" and "速度" on the labels.
caption_pairs=(
  "90x24+265+218 90x24+265+253"
  "30x24+10+218 30x24+10+253"
)

# caption_ink WINDOW GEOMETRY: how many pixels of that part are dark.
caption_ink() {
  import -silent -window "$1" -crop "$2" +repage png:- 2>/dev/null |
    convert png:- -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}

# captions_differ WINDOW GEOMETRY GEOMETRY: how many pixels of the two parts
# differ by more than a tenth.
captions_differ() {
  local window=$1 first=$2 second=$3 a b
  a=$(mktemp --suffix=.png)
  b=$(mktemp --suffix=.png)
  import -silent -window "$window" -crop "$first" +repage "$a"
  import -silent -window "$window" -crop "$second" +repage "$b"
  compare -fuzz 10% -metric AE "$a" "$b" null: 2>&1
  rm -f "$a" "$b"
}

# captions_drawn_with_glyphs WINDOW: 0 when every caption of both pairs has
# ink and the two of each pair differ in at least 20 pixels; prints what
# it measured.
captions_drawn_with_glyphs() {
  local window=$1 pair first second ink differ ok=0
  for pair in "${caption_pairs[@]}"; do
    read -r first second <<<"$pair"
    differ=$(captions_differ "$window" "$first" "$second")
    for ink in "$(caption_ink "$window" "$first")" "$(caption_ink "$window" "$second")"; do
      [ "${ink:-0}" -ge 20 ] || ok=1
      echo -n "ink $ink; "
    done
    echo "differing pixels $differ"
    [ "${differ%%.*}" -ge 20 ] 2>/dev/null || ok=1
  done
  return "$ok"
}
