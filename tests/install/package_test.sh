#!/bin/sh
# cpack -G DEB: the package names its run-time dependencies and holds the
# programs, the fonts and the manual pages under /usr; it installs into a
# temporary root (dpkg --root, never the machine's own), its programs print
# from there, and it removes without leaving a file behind.
#
#   package_test.sh BUILD_DIR SOURCE_DIR
set -u
export LC_ALL=C
build=$1
source=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v $tool >/dev/null || {
    echo "SKIP: $tool is missing (dpkg-dev)"
    exit 77
  }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/morvin-package.XXXXXX") || fail "no temporary directory"
# cpack rewrites the build's list of installed files, with which a user
# uninstalls: it is put back as it was.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$tmp/manifest"
trap 'if [ -f "$tmp/manifest" ]; then cp -p "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$tmp"' EXIT

(cd "$build" && cpack -G DEB -B "$tmp/package") >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB"
}
deb=$(ls "$tmp"/package/morvin_*.deb 2>/dev/null)
[ -f "$deb" ] || fail "no morvin_*.deb in $tmp/package"

# The dependencies: the libraries the programs link, each a package that
# this machine has (the build ran here); no font package, as the fonts are
# in the package.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libfreetype6 libpng16-16 libcairo2 zlib1g; do
  echo "$depends" | grep -q "\(^\|, \)$library\( \|,\|$\)" || fail "Depends lacks $library: $depends"
done
echo "$depends" | grep -q "fonts-\|xfonts" && fail "Depends names a font package: $depends"
for package in $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g'); do
  dpkg-query -W "$package" >/dev/null 2>&1 || fail "Depends names $package, which this machine does not know"
done
[ "$(dpkg-deb -f "$deb" Package)" = morvin ] || fail "the package is not named morvin"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$tmp/contents"
for file in /usr/bin/morvin24 /usr/bin/morvin9 /usr/bin/hzout /usr/bin/prnview /usr/bin/fontmake \
  /usr/share/morvin/ziku /usr/share/morvin/ziku16 /usr/share/morvin/ziku24.1 /usr/share/morvin/ziku24.2 \
  /usr/share/morvin/ziku24.ext /usr/share/morvin/ziku.ext /usr/share/morvin/ziku.half \
  /usr/share/morvin/ziku24.half /usr/share/morvin/ziku24.mono /usr/share/man/man1/morvin24.1.gz \
  /usr/share/man/man1/morvin9.1.gz /usr/share/man/man1/hzout.1.gz /usr/share/man/man1/prnview.1.gz \
  /usr/share/man/man1/fontmake.1.gz; do
  grep -qx "$file" "$tmp/contents" || fail "the package lacks $file"
done
grep -v '/$' "$tmp/contents" | grep -v '^/usr/' && fail "the package holds files outside /usr"

# Install into a root of its own, with a dpkg database of its own.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg_in_root() {
  PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --force-not-root --force-depends --log="$tmp/dpkg.log" "$@" \
    >>"$tmp/dpkg.out" 2>&1
}
dpkg_in_root -i "$deb" || {
  cat "$tmp/dpkg.out" >&2
  fail "dpkg -i"
}
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' morvin | grep -q "install ok installed" ||
  fail "morvin is not installed in the root"
for file in $(grep -v '/$' "$tmp/contents"); do
  [ -f "$root$file" ] || case "$file" in
    /usr/share/man/*) ;;  # a machine may keep no manual pages (dpkg path-exclude)
    *) fail "$file is not installed" ;;
  esac
done

mkdir "$tmp/texts"
cp "$source/samples/sample.txt" "$tmp/texts/"
for program in morvin24 morvin9 hzout; do
  (cd "$tmp/texts" && PRN="$program.prn" "$root/usr/bin/$program" sample.txt >"$tmp/out" 2>&1) ||
    fail "$program installed from the package: $(cat "$tmp/out")"
  (cd "$tmp/texts" && PRN="$program.built.prn" "$build/bin/$program" sample.txt >/dev/null 2>&1) ||
    fail "$program from the build"
  cmp -s "$tmp/texts/$program.prn" "$tmp/texts/$program.built.prn" ||
    fail "$program installed from the package printed other bytes than the built one"
done

# Removed and purged, nothing of it is left.
dpkg_in_root -r morvin || {
  cat "$tmp/dpkg.out" >&2
  fail "dpkg -r"
}
dpkg_in_root -P morvin || {
  cat "$tmp/dpkg.out" >&2
  fail "dpkg -P"
}
left=$(cd "$root" && find usr 2>/dev/null)
[ -z "$left" ] || fail "left after removal: $left"
dpkg-query --admindir="$root/var/lib/dpkg" -W morvin >/dev/null 2>&1 && fail "morvin is still known to dpkg"

echo "$(basename "$deb"): Depends: $depends"
