#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds:
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Findings are written to build-fuzz/findings/ and fail the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
CC=clang CXX=clang++ ORDALIS_BUILD_DIR=build-fuzz bash scripts/build.sh \
  -DORDALIS_GUI=OFF -DORDALIS_TESTS=OFF -DORDALIS_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find fuzz -maxdepth 1 -name '*_fuzz.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  echo "-- $t for ${seconds}s"
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  "build-fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/findings/$t-" "$corpus" "${seeds[@]}" 2>&1 | tail -n 12
done
