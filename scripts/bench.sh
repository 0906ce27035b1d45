#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and runs them, each figure printed as a ratio
# against its floor measured in the same run:
#   scripts/bench.sh [REPETITIONS] [PROGRAM...]      e.g. scripts/bench.sh 5 Text_bench
# The file-system benchmarks work in a scratch folder on the disk (/tmp, or /var/tmp when /tmp is
# a tmpfs) and need room there for about 1,000,000 folders for a few minutes. The programs over the
# windows (bench/app/) run with QT_QPA_PLATFORM=offscreen; Herstellungslauf_bench compares the
# creation run and the whole program with xargs mkdir -p / xargs touch on the same lists.
# Freigabe_bench does the same on a slow share it mounts (langsamfs, tests/hilfen: FUSE, so as root
# or where /dev/fuse may be used) at 1 ms and 5 ms a call, and takes about seven minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORDALIS_GUI=ON -DORDALIS_BENCH=ON >/dev/null
mapfile -t targets < <(find bench bench/app -maxdepth 1 -name '*_bench.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
cmake --build build-bench --parallel "$(nproc)" --target "${targets[@]}"
bash bench/run.sh build-bench "${1:-5}" "${@:2}"
