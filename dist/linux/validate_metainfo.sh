#!/usr/bin/env bash
# Validates the AppStream metadata in pedantic mode, as software centres
# read it:
#   validate_metainfo.sh FILE.metainfo.xml
#
# One check is relaxed: newer AppStream versions warn when no homepage is
# named. The program has no web home of its own, and naming an address that
# does not exist would be worse than naming none, so that warning alone is
# lowered to an info. Older versions, which do not have that check, refuse
# to override a tag they do not know; they validate without the override.
set -uo pipefail
file=$1
relaxed=(--override=url-homepage-missing=info)
probe=$(appstreamcli validate --no-net --pedantic "${relaxed[@]}" /dev/null 2>&1)
grep -q "is not recognized" <<<"$probe" && relaxed=()
exec appstreamcli validate --no-net --pedantic "${relaxed[@]}" "$file"
