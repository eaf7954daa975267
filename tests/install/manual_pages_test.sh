#!/bin/sh
# Every manual page renders without a warning: through groff with all its
# warnings on, and through man -l as a user reads it.
#
#   manual_pages_test.sh PAGE...
set -u
export LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat

if ! command -v groff >/dev/null && ! command -v man >/dev/null; then
  echo "SKIP: neither groff nor man is installed (groff-base, man-db)"
  exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/morvin-man.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT

failed=0
for page in "$@"; do
  if command -v groff >/dev/null; then
    groff -man -ww -z -Tutf8 "$page" 2>"$tmp/err"
    if [ -s "$tmp/err" ]; then
      echo "FAIL: groff warns about $page:" >&2
      cat "$tmp/err" >&2
      failed=1
    fi
  fi
  if command -v man >/dev/null; then
    # MANROFFSEQ empty: no preprocessors beyond what the page asks for.
    MANROFFSEQ='' man --warnings -l "$page" >"$tmp/out" 2>"$tmp/err"
    if [ -s "$tmp/err" ] || [ ! -s "$tmp/out" ]; then
      echo "FAIL: man -l $page:" >&2
      cat "$tmp/err" >&2
      failed=1
    fi
  fi
done
[ $failed -eq 0 ] && echo "$# manual pages render without warnings"
exit $failed
