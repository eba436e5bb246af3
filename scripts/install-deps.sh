#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Drivana need.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6printsupport6
  qt6-translations-l10n qt6-qpa-plugins
  libzip-dev zip unzip
  libgtest-dev
  fonts-liberation fonts-dejavu-core
  poppler-utils
  sqlite3 libsqlite3-dev
  clang libclang-rt-dev
  postgresql libqt6sql6-psql libpq-dev
  dpkg-dev lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
