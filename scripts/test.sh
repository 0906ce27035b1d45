#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the normal build and all tests (library and windows, offscreen),
#   2. the library tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. every fuzz target for a short run (ORDALIS_FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== build and test"
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

echo "== library tests with AddressSanitizer and UndefinedBehaviorSanitizer"
san_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
ORDALIS_BUILD_DIR=build-san bash scripts/build.sh -DORDALIS_GUI=OFF \
  -DCMAKE_CXX_FLAGS="$san_flags" -DCMAKE_EXE_LINKER_FLAGS="$san_flags"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san --output-on-failure --parallel "$jobs" --timeout 600 -L lib

echo "== fuzz targets"
bash scripts/fuzz.sh "${ORDALIS_FUZZ_SECONDS:-30}"

echo "== all tests passed"
