#!/usr/bin/env bash
# Installs every package the build, the tests and the window host need, from Debian's archive.
# Run as root; packages already present are skipped, so a second run costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libtomlplusplus-dev libcli11-dev libicu-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libpng-dev libdeflate-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
  clang-14 libclang-rt-14-dev
  dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
