#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Ordalis needs, when missing.
# Safe to run again: it does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-svg-dev qt6-image-formats-plugins
  # The main window's close box during a run is read from X11 itself (app/Nebenlauf.cpp).
  libxcb1-dev
  libicu-dev
  # Tables (CSV, TSV) for --spalten.
  libcsv-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  xvfb xauth imagemagick xdotool xclip
  # FUSE file systems in tests: a FAT image through fusefat stands for a share; the drive tests
  # make images of exFAT, FAT and NTFS and mount them through FUSE on loop devices.
  fuse3 fusefat dosfstools exfat-fuse exfatprogs ntfs-3g
  # Outline tests read the real output of tree.
  tree
  # The slow share of the share tests and benchmarks: a FUSE file system (tests/hilfen/langsamfs.cpp).
  libfuse3-dev fuse3
  # Installing and packaging: icons from SVG, validators, manual pages, the Debian package.
  librsvg2-bin desktop-file-utils appstream libxml2-utils man-db groff-base dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
