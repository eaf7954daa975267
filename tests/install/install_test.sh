#!/bin/sh
# cmake --install to a temporary prefix, as a user would install and use it:
# the layout, a prefix moved elsewhere as a whole, the programs run from
# another directory by an ordinary user (nobody, when the test runs as root),
# their streams the same as those of the built programs, --help and
# --version, the manual pages found by man, and morvin9 in a read-only
# prefix without ziku16, which it then makes in the user's cache.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
export LC_ALL=C
build=$1
source=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Root runs the programs as nobody, who can write nowhere in the prefix,
# in a folder under /tmp, which nobody can reach.
if [ "$(id -u)" -eq 0 ]; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
  user_owns() { chown -R 65534:65534 "$@"; }
  temporary=/tmp
else
  as_user() { "$@"; }
  user_owns() { :; }
  temporary=${TMPDIR:-/tmp}
fi

tmp=$(mktemp -d "$temporary/morvin-install.XXXXXX") || fail "no temporary directory"
chmod 755 "$tmp"
# The install rewrites the build's list of installed files, with which a
# user uninstalls: it is put back as it was.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$tmp/manifest"
trap 'if [ -f "$tmp/manifest" ]; then cp -p "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi
  chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log" >&2
  fail "cmake --install"
}

# The layout: exactly these files, and nothing else under bin and share/morvin.
listing() { (cd "$tmp/prefix/$1" && ls -A | tr '\n' ' '); }
[ "$(listing bin)" = "fontmake hzout morvin24 morvin9 prnview " ] || fail "bin holds: $(listing bin)"
[ "$(listing share/morvin)" = "ziku ziku.ext ziku.half ziku16 ziku24.1 ziku24.2 ziku24.ext ziku24.half ziku24.mono " ] ||
  fail "share/morvin holds: $(listing share/morvin)"
for page in morvin24 morvin9 hzout prnview fontmake; do
  [ -f "$tmp/prefix/share/man/man1/$page.1.gz" ] || fail "no manual page $page.1.gz"
done

# A prefix moved as a whole still works: nothing in it names its old place.
mv "$tmp/prefix" "$tmp/moved"
prefix=$tmp/moved
chmod -R a-w "$prefix"

mkdir "$tmp/texts" "$tmp/reference" "$tmp/home"
cp "$source/samples/sample.txt" "$source/tests/data/corpus-10k.utf8.txt" "$tmp/texts/"
# Characters beyond GB2312 (a with macron, a Traditional form, a GBK
# addition), drawn from the extension fonts of the data directory.
printf '\304\201 \351\253\224 \344\270\202\n' >"$tmp/texts/extension.txt"
user_owns "$tmp/texts" "$tmp/home"

for program in morvin24 morvin9 hzout; do
  for text in sample.txt corpus-10k.utf8.txt extension.txt; do
    (cd "$tmp/reference" && PRN="$program-$text.prn" "$build/bin/$program" "$tmp/texts/$text" >/dev/null 2>&1) ||
      fail "$program $text from the build"
    (cd "$tmp/texts" && HOME="$tmp/home" PRN="$program-$text.prn" as_user "$prefix/bin/$program" "$text" \
      >"$tmp/out" 2>"$tmp/err")
    status=$?
    [ $status -eq 0 ] || fail "installed $program $text: status $status: $(cat "$tmp/out" "$tmp/err")"
    [ ! -s "$tmp/err" ] || fail "installed $program $text said on standard error: $(cat "$tmp/err")"
    cmp -s "$tmp/texts/$program-$text.prn" "$tmp/reference/$program-$text.prn" ||
      fail "installed $program $text printed other bytes than the built one"
  done
done

# The answers go to standard output even where PRN=- would send the
# programs' messages to standard error.
for program in morvin24 morvin9 hzout prnview fontmake; do
  for option in --help -h --version; do
    PRN=- as_user "$prefix/bin/$program" $option >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 0 ] || fail "$program $option: status $status"
    [ -s "$tmp/out" ] || fail "$program $option printed nothing"
    [ ! -s "$tmp/err" ] || fail "$program $option said on standard error: $(cat "$tmp/err")"
  done
  grep -q "^$program [0-9]" "$tmp/out" || fail "$program --version: $(cat "$tmp/out")"
done

if command -v man >/dev/null; then
  for page in morvin24 morvin9 hzout prnview fontmake; do
    found=$(MANPATH="$prefix/share/man" man -w "$page" 2>/dev/null)
    [ "$found" = "$prefix/share/man/man1/$page.1.gz" ] || fail "man -w $page found '$found'"
  done
fi

# morvin9 in a read-only prefix whose ziku16 is gone: it makes ziku16 in the
# user's cache, says so, and prints with it from then on.
chmod u+w "$prefix/share/morvin"
rm "$prefix/share/morvin/ziku16"
chmod a-w "$prefix/share/morvin"
cache=$tmp/home/cache
(cd "$tmp/texts" && XDG_CACHE_HOME="$cache" PRN=made.prn as_user "$prefix/bin/morvin9" sample.txt \
  >"$tmp/out" 2>"$tmp/err")
status=$?
[ $status -eq 255 ] || fail "morvin9 making ziku16: status $status: $(cat "$tmp/out" "$tmp/err")"
grep -q "ziku16 is made, try to print again." "$tmp/out" || fail "morvin9 making ziku16 said: $(cat "$tmp/out")"
grep -qF "morvin9: ziku16 is made in $cache/morvin/, as $prefix/share/morvin/ cannot take it: Permission denied" \
  "$tmp/err" || fail "morvin9 making ziku16 reported: $(cat "$tmp/err")"
[ ! -e "$prefix/share/morvin/ziku16" ] || fail "ziku16 was made in the read-only prefix"
cmp -s "$cache/morvin/ziku16" "$build/bin/ziku16" || fail "the ziku16 made in the cache differs from the built one"
(cd "$tmp/texts" && XDG_CACHE_HOME="$cache" PRN=cached.prn as_user "$prefix/bin/morvin9" sample.txt \
  >"$tmp/out" 2>"$tmp/err") || fail "morvin9 with ziku16 from the cache: $(cat "$tmp/out" "$tmp/err")"
cmp -s "$tmp/texts/cached.prn" "$tmp/reference/morvin9-sample.txt.prn" ||
  fail "morvin9 with ziku16 from the cache printed other bytes"

echo "installed to a prefix, moved, and printed from it as $(as_user id -un)"
