#!/bin/bash
# The real program with no display at all: --help and --version answer
# without one, an unknown option is refused in one line with status 2, and
# Qt's -platform option is obeyed before the display check.
set -u
program=$1
version=$2
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
failed=0
# A failed check: said, counted in the exit status, and the checks go on.
record_failure() {
  echo "FAIL: $*"
  failed=1
}

out=$(timeout 20 "${no_display[@]}" "$program" --help 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || record_failure "--help: exit status $status"
grep -q '^Usage: qingli-tts' <<<"$out" || record_failure "--help printed: $out"

out=$(timeout 20 "${no_display[@]}" "$program" notes.txt --version 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || record_failure "--version: exit status $status"
[ "$out" = "qingli-tts $version" ] || record_failure "--version printed: $out"

err=$(timeout 20 "${no_display[@]}" "$program" --bogus 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || record_failure "--bogus: exit status $status"
[ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || record_failure "--bogus printed: $err"

# With -platform offscreen it needs no display and keeps running until it
# is ended; without that option the same environment ends it at once (255).
timeout 3 "${no_display[@]}" "$program" -platform offscreen notes.txt \
  >/dev/null 2>&1
status=$?
[ "$status" -eq 124 ] ||
  record_failure "-platform offscreen: exit status $status, expected it to run"

[ "$failed" -eq 0 ] && echo "ok"
exit "$failed"
