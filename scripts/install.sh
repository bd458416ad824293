#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make install`: installs what the build folder made into PREFIX (DESTDIR stages it, as
# packagers do), stripped, and records what it put in place for `make uninstall`: the files,
# and the folders that were not there before (so that uninstalling leaves none of them behind
# empty). The folders are found by installing into a scratch folder first.
# Usage: scripts/install.sh BUILD_DIR PREFIX [RECORD_DIR]   (the record goes to RECORD_DIR, else
#        BUILD_DIR)
set -euo pipefail

build=${1:?usage: install.sh BUILD_DIR PREFIX}
prefix=${2:?usage: install.sh BUILD_DIR PREFIX}
record=${3:-$build}
case "$prefix" in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac
target="${DESTDIR:-}$prefix"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/stage" cmake --install "$build" --prefix "$prefix" --strip >/dev/null
: >"$scratch/created"
(cd "$scratch/stage$prefix" && find . -type d) | while read -r d; do
  d=${d#.}
  [ -d "$target$d" ] || echo "$target$d" >>"$scratch/created"
done
# The prefix's own parents too, when even they are new.
parent=$(dirname "$target")
while [ "$parent" != / ] && [ ! -d "$parent" ]; do
  echo "$parent" >>"$scratch/created"
  parent=$(dirname "$parent")
done

cmake --install "$build" --prefix "$prefix" --strip
cp "$build/install_manifest.txt" "$record/installed-files.txt"
# Folders an earlier install from this build folder made stay on the list.
cat "$scratch/created" "$record/installed-folders.txt" 2>/dev/null | sort -u >"$scratch/folders" || true
mv "$scratch/folders" "$record/installed-folders.txt"
