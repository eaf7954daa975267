#!/usr/bin/env bash
# Builds everything (installing missing Debian packages first), makes the
# default fonts, and prints the bundled sample through morvin24 into
# out/sample.prn, then draws its pages as out/sample/page-001.png ...
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

mkdir -p out
cd out
if [ -x ../build/bin/morvin24 ]; then
  PRN=sample.prn ../build/bin/morvin24 ../samples/sample.txt </dev/null
  echo "Printed samples/sample.txt to out/sample.prn ($(wc -c <sample.prn) bytes)."
fi
if [ -x ../build/bin/prnview ] && [ -f sample.prn ]; then
  ../build/bin/prnview --out sample sample.prn
  echo "Pages drawn as out/sample/page-*.png."
fi
