#!/usr/bin/env bash
# Draws the pages in docs/ that show how the glyphs of the three programs
# match: samples/glyphs.txt (Simplified beside Traditional, pinyin, Greek,
# Cyrillic and Hangul, a table as a terminal draws it, W, M, @ and fill-in
# lines) printed by each program and drawn by prnview. Run it after a build
# (./setup.sh), and look at the pages before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name  program  options
pages=(
  "morvin24       morvin24"
  "morvin24-mono  morvin24 /mono /ls=0"
  "morvin9        morvin9 /ls=0"
  "hzout          hzout"
)
for page in "${pages[@]}"; do
  read -r name program options <<<"$page"
  # shellcheck disable=SC2086  # the options are words of their own
  PRN="$work/$name.prn" "$bin/$program" $options samples/glyphs.txt </dev/null >/dev/null
  "$bin/prnview" --out "$work/$name" "$work/$name.prn" >/dev/null
  cp "$work/$name/page-001.png" "docs/glyphs-$name.png"
  echo "docs/glyphs-$name.png: $program $options"
done
