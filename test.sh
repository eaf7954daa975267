#!/usr/bin/env bash
# Runs every test: once on the normal build, once more with AddressSanitizer
# and UndefinedBehaviorSanitizer, then each fuzz harness for 20 s (with
# clang, which the packages bring). Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMORVIN_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# The fuzz harnesses, briefly: a fault found ends the test command with
# status 1 and keeps the input in build-fuzz/findings/.
if command -v clang++ >/dev/null; then
  bash fuzz/run_fuzzers.sh 20
else
  echo "clang++ is missing: the fuzz harnesses did not run" >&2
fi
