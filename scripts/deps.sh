#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need. Quick when all are there.
set -eu
pkgs=(build-essential cmake pkg-config qt6-base-dev qt6-svg-dev qt6-translations-l10n libqt6svg6
      libsqlite3-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev zlib1g-dev
      sqlite3 fonts-liberation fonts-dejavu-core xvfb xauth poppler-utils unzip)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
