#!/usr/bin/env bash
# qingli-say as a user runs it: its options, its errors, the reading it
# shows, standard input line by line as it arrives, and a WAV file.
#   qingli_say_test.sh QINGLI_SAY
set -uo pipefail
say=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# expect STATUS STDOUT-PATTERN STDERR-PATTERN -- ARGS...; a pattern "-" is
# not checked.
expect() {
  local status=$1 out=$2 err=$3
  shift 4
  "$say" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "qingli-say $*: status $got, expected $status ($(cat "$work/err"))"
  [ "$out" = - ] || grep -qE -- "$out" "$work/out" || fail "qingli-say $*: stdout \"$(cat "$work/out")\" lacks /$out/"
  [ "$err" = - ] || grep -qE -- "$err" "$work/err" || fail "qingli-say $*: stderr \"$(cat "$work/err")\" lacks /$err/"
  echo "ok: qingli-say $* -> $got"
}

expect 0 "^usage: qingli-say" - -- -h
expect 0 "^usage: qingli-say" - -- --help
expect 0 "^qingli-say [0-9]+\.[0-9]+\.[0-9]+$" - -- --version
expect 0 "^ni3 hao3 h$" - -- --pinyin 你好 -- -h
expect 2 - "--rate: not a whole number in -10..10: 11" -- --rate 11 你好
expect 2 - "--volume: not a whole number in 0..100: 5x" -- --volume 5x 你好
expect 2 - "--rate needs a value" -- --rate
expect 2 - "unknown option --loud" -- --loud 你好
expect 1 - "cannot read $work/absent" -- --pinyin -f "$work/absent"
printf '银行行长\n2个人\n' >"$work/lines.txt"
expect 0 "^yin2 hang2 hang2 zhang3$" - -- --pinyin -f "$work/lines.txt"
grep -qx "liang3 ge4 ren2" "$work/out" || fail "-f: the second line was not read"

# Without voice data, nothing can be spoken: a reason and a failure status.
# (espeak-ng falls back to its built-in data for a directory that is not
# there, so this one is there and empty.)
mkdir "$work/no-voice"
ESPEAK_DATA_PATH="$work/no-voice" "$say" -w "$work/none.wav" 你好 2>"$work/err"
status=$?
[ "$status" = 1 ] && grep -q "no Mandarin voice" "$work/err" ||
  fail "without voice data: status $status, stderr \"$(cat "$work/err")\""
echo "ok: without voice data, status 1: $(cat "$work/err")"

# Standard input is read line by line as it arrives: the first line is shown
# while the second is still to come.
start=$(date +%s%N)
first_at=$( { echo 你好; sleep 2; echo 世界; } | "$say" --pinyin |
  { read -r line; [ "$line" = "ni3 hao3" ] && date +%s%N; cat >/dev/null; })
[ -n "$first_at" ] || fail "standard input: the first line was not read as ni3 hao3"
waited_ms=$(( (first_at - start) / 1000000 ))
[ "$waited_ms" -lt 1500 ] || fail "standard input: the first line came out after ${waited_ms} ms"
echo "ok: standard input line by line, the first line out after ${waited_ms} ms"

# A WAV file of the speech: a RIFF header and about a second of sound.
"$say" -w "$work/hello.wav" 你好，世界 || fail "-w: status $?"
[ "$(head -c 4 "$work/hello.wav")" = RIFF ] || fail "-w: not a RIFF file"
bytes=$(stat -c %s "$work/hello.wav")
[ "$bytes" -gt 22050 ] || fail "-w: only $bytes bytes"
echo "ok: -w wrote $bytes bytes"
