#!/usr/bin/env bash
# Installs what is missing, builds and starts Ordalis: scripts/run.sh [FOLDER] [V|D]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/app/ordalis "$@"
