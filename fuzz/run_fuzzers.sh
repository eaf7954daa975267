#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer in build-fuzz and runs
# each for a bounded time (default 20 s each), starting from its seeds and
# the inputs that once found a fault. The inputs a run finds go to a
# temporary folder and are thrown away; a crash is kept in
# build-fuzz/findings/ and ends this script with status 1.
#
#   fuzz/run_fuzzers.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(print_job text_decoding stream_interpreter glyph_source)

if ! command -v clang++ >/dev/null; then
  echo "fuzzing needs clang (as root: apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVIN_FUZZ=ON -DMORVIN_TESTS=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("${h}_fuzz"); done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

findings=build-fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
for h in "${harnesses[@]}"; do
  mkdir -p "$work/$h"
  echo "fuzzing $h for $seconds s"
  # The decoder's automatic mode judges a 64 KiB window: its inputs may
  # reach past it (the harness also stretches short ones past it).
  max_len=4096
  [ "$h" = text_decoding ] && max_len=200000
  if ! build-fuzz/bin/${h}_fuzz -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=$max_len \
      -print_final_stats=1 -artifact_prefix="$findings/$h-" \
      "$work/$h" "fuzz/seeds/$h" "fuzz/regressions/$h" >"$work/$h.log" 2>&1; then
    failed+=("$h")
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$work/$h.log" >&2 || tail -20 "$work/$h.log" >&2
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$h.log" | tr '\n' ' '
  echo
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}; the inputs are in $findings/." >&2
  echo "Once fixed, keep each input in fuzz/regressions/<harness>/ so that the tests replay it." >&2
  exit 1
fi
echo "fuzzing found nothing"
