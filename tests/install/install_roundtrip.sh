#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make install` then `make uninstall` into a prefix that already holds some of the folders
# (one with a file of another program, one empty): afterwards the prefix is as it was, with the
# folders the install made gone and the ones that were there kept.
# Usage: install_roundtrip.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$scratch/home/.local"
mkdir -p "$prefix/share/applications" "$prefix/share/icons" "$scratch/record"
echo other >"$prefix/share/applications/other.desktop"
before=$(cd "$scratch/home" && find . | sort)

"$source_dir/scripts/install.sh" "$build" "$prefix" "$scratch/record" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "install"; }
[ -x "$prefix/bin/tovelin" ] || fail "bin/tovelin was not installed"
[ -s "$prefix/share/doc/tovelin/copyright" ] || fail "the copyright file was not installed"
"$source_dir/scripts/uninstall.sh" "$scratch/record" >"$scratch/uninstall.log" ||
  { cat "$scratch/uninstall.log"; fail "uninstall"; }
[ -z "$(ls -A "$scratch/record")" ] || fail "the install record was left: $(ls "$scratch/record")"
after=$(cd "$scratch/home" && find . | sort)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "the prefix differs after uninstall"; }
echo "install round trip: ok"
