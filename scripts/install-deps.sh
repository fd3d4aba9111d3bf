#!/usr/bin/env bash
# The single list of Debian packages Tavimolen needs to build, run and test.
# Installs only what is missing; quick when everything is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
  libsqlite3-dev libicu-dev libqpdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  xvfb xauth x11-utils
  # test extras: PDF inspection, a real print queue, sqlite3 for benchmarks and checks
  poppler-utils cups cups-client printer-driver-cups-pdf sqlite3
  # package test: building the .deb (dpkg-shlibdeps needs file) and checking its metadata and man page
  dpkg-dev file appstream desktop-file-utils man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
