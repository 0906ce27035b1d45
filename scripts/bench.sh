#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and runs them, each figure printed as a ratio
# against its floor measured in the same run:
#   scripts/bench.sh [REPETITIONS] [PROGRAM...]      e.g. scripts/bench.sh 5 Text_bench
# The file-system benchmarks work in a scratch folder on the disk (/tmp, or /var/tmp when /tmp is
# a tmpfs) and need room there for about 101,000 folders for a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORDALIS_GUI=OFF -DORDALIS_TESTS=OFF -DORDALIS_BENCH=ON >/dev/null
mapfile -t targets < <(find bench -maxdepth 1 -name '*_bench.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
cmake --build build-bench --parallel "$(nproc)" --target "${targets[@]}"
bash bench/run.sh build-bench "${1:-5}" "${@:2}"
