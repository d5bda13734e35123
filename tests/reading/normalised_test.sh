#!/usr/bin/env bash
# Every category of normalisation through qingli-say --normalised, as a user
# checks a reading: each case's text on one line of one input file, each
# output line compared with the case's expected Chinese text.
#   normalised_test.sh QINGLI_SAY CASES
set -uo pipefail
say=$1
cases=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -v -e '^#' -e '^$' "$cases" >"$work/cases"
cut -f2 "$work/cases" >"$work/texts"
"$say" --normalised -f "$work/texts" >"$work/said" || { echo "FAIL: qingli-say exited $?"; exit 1; }
[ "$(wc -l <"$work/said")" = "$(wc -l <"$work/cases")" ] ||
  { echo "FAIL: $(wc -l <"$work/said") lines out for $(wc -l <"$work/cases") cases"; exit 1; }

failed=0
while IFS=$'\t' read -r category text expected <&3 && IFS= read -r said <&4; do
  if [ "$said" != "$expected" ]; then
    echo "FAIL [$category] $text: \"$said\", expected \"$expected\""
    failed=$((failed + 1))
  fi
done 3<"$work/cases" 4<"$work/said"
echo "$(wc -l <"$work/cases") cases, $failed failed"
[ "$failed" = 0 ]
