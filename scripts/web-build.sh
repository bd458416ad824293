#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser game into BUILD_DIR/site (default build-web/site): the libraries once (see
# web-deps.sh), then the game with em++ and the site around it.
#   scripts/web-build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-web}"
jobs="${JOBS:-8}"
[ "$jobs" -le 8 ] 2>/dev/null || jobs=8

prefix="$(JOBS=$jobs scripts/web-deps.sh | tail -n1)"
eval "$(scripts/web-deps.sh --env)"
# pkg-config must see the prefix only: on the host's lists it would hand em++ the desktop
# libraries' flags without a word.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=

game="$build/game"
if [ ! -f "$game/build.ninja" ] || ! grep -qF "$prefix" "$game/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S . -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DTOVELIN_WEB_SITE_DIR="$(pwd)/$build/site" >/dev/null
fi
cmake --build "$game" -j "$jobs"
