#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package as a Debian packager would: a build folder of its own, configured
# for the games layout (/usr/games/tovelin, /usr/share/games/tovelin) with the compiler and
# linker flags of dpkg-buildflags (hardening on in full), building only what is installed, then
# CPack. The package lands in BUILD_DIR.
# Usage: scripts/package.sh [BUILD_DIR [JOBS]]
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-deb}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
cd "$source_dir"

# dpkg-buildflags maps the folder it runs in out of the file names it records (the file-prefix
# map), so it runs in the source tree.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
  -DCMAKE_INSTALL_BINDIR=games -DTOVELIN_INSTALL_DATADIR=share/games/tovelin \
  -DTOVELIN_BENCHMARKS=OFF >/dev/null
# screenshot_compare is not installed: the package check compares the installed game with it.
cmake --build "$build" -j "$jobs" --target tovelin tovelin_dist screenshot_compare
rm -f "$build"/tovelin_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/tovelin_*.deb
