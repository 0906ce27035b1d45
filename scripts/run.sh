#!/usr/bin/env bash
# Installs what is missing, builds and starts Ordalis: scripts/run.sh [FOLDER] [V|D]
# The arguments reach the program unchanged, except that a relative FOLDER is made absolute
# from the folder this script was called in (the program takes absolute paths only).
# The build goes to build/ or to the folder given as ORDALIS_BUILD_DIR.
set -euo pipefail

argumente=()
for a in "$@"; do
  case "$a" in
    ? | /\? | -\? | -h | --help | /*) argumente+=("$a") ;;
    *) argumente+=("$PWD/$a") ;;
  esac
done

cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${ORDALIS_BUILD_DIR:-build}
exec "$build_dir/app/ordalis" "${argumente[@]+"${argumente[@]}"}"
