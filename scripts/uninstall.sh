#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make uninstall`: removes what the last `make install` from BUILD_DIR put in place, and the
# folders it made that are now empty (deepest first). The player's saves, caches and log stay.
# Usage: scripts/uninstall.sh BUILD_DIR   (or the RECORD_DIR install.sh was given)
set -euo pipefail

build=${1:?usage: uninstall.sh BUILD_DIR}
files="$build/installed-files.txt"
[ -f "$files" ] || { echo "nothing was installed from $build"; exit 1; }
xargs -d '\n' rm -f -- <"$files"
removed=$(wc -l <"$files")
if [ -f "$build/installed-folders.txt" ]; then
  sort -r "$build/installed-folders.txt" | while read -r d; do
    [ -n "$d" ] && [ -d "$d" ] && rmdir --ignore-fail-on-non-empty -- "$d"
  done
fi
rm -f "$files" "$build/installed-folders.txt"
echo "removed $removed files"
