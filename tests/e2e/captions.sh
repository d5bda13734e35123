# Sourced after scripts/lib/harness.sh: whether the window's Chinese
# captions are drawn with glyphs. Without a font that has Chinese
# characters every character is drawn as the same empty box, so two
# different captions of two characters look alike; with one they differ.

# The two pairs compared: "朗读" and "暂停" on the buttons, "音量" and "速度"
# on the labels. Each control with the insets that leave out its frame
# (a button's frame and focus rectangle).
caption_pairs=(
  "按钮_朗读 按钮_暂停 5 3"
  "标签1 标签2 0 3"
)

# caption_area CONTROL DX DY: the control's inside as a crop geometry.
caption_area() {
  local bounds left top width height
  bounds=$(control_bounds "$1") || fail "the window's definition has no control $1"
  read -r left top width height <<<"$bounds"
  echo "$((width - 2 * $2))x$((height - 2 * $3))+$((left + $2))+$((top + $3))"
}

# caption_ink WINDOW GEOMETRY: how many pixels of that part are dark.
caption_ink() {
  import -silent -window "$1" -crop "$2" +repage png:- 2>/dev/null |
    convert png:- -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}

# captions_differ WINDOW GEOMETRY GEOMETRY: how many pixels of the two parts
# differ by more than a tenth.
captions_differ() {
  import -silent -window "$1" -crop "$2" +repage "$work/caption-a.png"
  import -silent -window "$1" -crop "$3" +repage "$work/caption-b.png"
  compare -fuzz 10% -metric AE "$work/caption-a.png" "$work/caption-b.png" null: 2>&1
}

# captions_drawn_with_glyphs WINDOW: 0 when every caption of both pairs has
# ink and the two of each pair differ in at least 20 pixels; prints what
# it measured.
captions_drawn_with_glyphs() {
  local window=$1 pair first second dx dy ink differ ok=0
  for pair in "${caption_pairs[@]}"; do
    read -r first second dx dy <<<"$pair"
    first=$(caption_area "$first" "$dx" "$dy")
    second=$(caption_area "$second" "$dx" "$dy")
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
