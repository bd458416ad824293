#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian on the package the build made, as Debian's archive would with every tag shown
# (-I --pedantic): any tag left, error, warning, informational or pedantic, fails the check,
# unless the package overrides it (dist/debian/lintian-overrides, each with its reason).
# Skipped, with a note, where lintian is not installed.
# Usage: lintian_check.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: lintian_check.sh BUILD_DIR}
if ! command -v lintian >/dev/null; then
  echo "lintian check skipped: lintian is not installed (scripts/setup.sh installs it)"
  exit 0
fi
deb=$(ls -t "$build"/tovelin_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "lintian check: FAIL: no package in $build (make package)" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out" "$out.err"' EXIT
# lintian's own status counts only the kinds named in --fail-on.
# (Its complaint about running as root goes to stderr, kept apart.)
if ! lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" >"$out" 2>"$out.err"; then
  cat "$out.err" >&2
  cat "$out" >&2
  echo "lintian check: FAIL: lintian reports the tags above on $(basename "$deb")" >&2
  exit 1
fi
[ ! -s "$out" ] || cat "$out"
echo "lintian check: ok, no tag on $(basename "$deb")"
