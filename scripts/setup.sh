#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the game and its tests need, if any are missing.
# Safe to run again: it only calls apt-get when something is absent.
# `setup.sh fuzz` also installs what `make fuzz` needs (clang and its sanitizer runtimes).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  librsvg2-dev libcairo2-dev zlib1g-dev
  libbox2d-dev libcrypto++-dev libsqlite3-dev libfmt-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-comfortaa fonts-dejavu-core
  openssl xvfb xauth x11-utils
  desktop-file-utils appstream appstream-compose librsvg2-bin file man-db groff-base
  debootstrap dpkg-dev lintian libfontconfig-dev
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
