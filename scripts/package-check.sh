#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package the build made with apt on a fresh Debian 12 root (debootstrap),
# runs the installed game headless there as an ordinary user and checks its screenshot against
# one taken from the build folder (the same picture, not blank: a library the game opens at run
# time and the package does not bring shows as missing art or text), then purges it together
# with the dependencies it brought and checks that the root holds the same files as before.
#
# The freshly made root is kept as a tarball in the cache folder (TOVELIN_PACKAGE_CHECK_CACHE,
# else $XDG_CACHE_HOME/tovelin-package-check), one per suite, and made again after 30 days:
# later runs unpack it in seconds instead of running debootstrap for a minute or more.
# Needs root, debootstrap and a package mirror (TOVELIN_DEBIAN_MIRROR, else deb.debian.org).
# Usage: scripts/package-check.sh BUILD_DIR
#        scripts/package-check.sh --can-run   (status 0 when it can run here, else says why not)
set -euo pipefail

suite=bookworm
mirror=${TOVELIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${TOVELIN_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

why_not() {
  [ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap and chroot)"; return; }
  command -v debootstrap >/dev/null || { echo "debootstrap is not installed (scripts/setup.sh installs it)"; return; }
  command -v chroot >/dev/null || { echo "chroot is not installed"; return; }
  # A quick look at the mirror: without it nothing can be installed.
  if command -v curl >/dev/null && ! curl -fsS --max-time 15 -o /dev/null "$mirror/dists/$suite/Release" 2>/dev/null; then
    echo "the package mirror $mirror cannot be reached"
    return
  fi
}
if [ "${1:-}" = --can-run ]; then
  reason=$(why_not)
  [ -z "$reason" ] || { echo "package check skipped: $reason"; exit 1; }
  exit 0
fi

build=$(cd "${1:-build-deb}" && pwd)
fail() { echo "package-check: FAIL: $*" >&2; exit 1; }
reason=$(why_not)
[ -z "$reason" ] || fail "$reason"
deb=$(ls -t "$build"/tovelin_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $build (make package)"
[ -x "$build/tovelin" ] && [ -x "$build/screenshot_compare" ] || fail "$build lacks tovelin or screenshot_compare"

started=$(date +%s)
step() { echo "package-check: [$(($(date +%s) - started)) s] $*"; }

work=$(mktemp -d "$build/package-check.XXXXXX")
root="$work/root"
cleanup() {
  if mountpoint -q "$root/proc" 2>/dev/null; then
    umount "$root/proc" || { echo "package-check: $root/proc is still mounted; $work left in place" >&2; return; }
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the fresh root: unpacked from the cache, made first when the cache has none
cache=${TOVELIN_PACKAGE_CHECK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovelin-package-check}
tarball="$cache/$suite-minbase-$(dpkg --print-architecture).tar"
if [ ! -s "$tarball" ] || [ -n "$(find "$tarball" -mtime +30)" ]; then
  step "making a Debian 12 root with debootstrap (kept in $cache)"
  mkdir -p "$cache"
  fresh=$(mktemp -d "$cache/root.XXXXXX")
  debootstrap --variant=minbase "$suite" "$fresh/root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; rm -rf "$fresh"; fail "debootstrap"; }
  tar --numeric-owner -C "$fresh/root" -cf "$fresh/root.tar" . || { rm -rf "$fresh"; fail "packing the root"; }
  mv "$fresh/root.tar" "$tarball"
  rm -rf "$fresh"
fi
step "unpacking the Debian 12 root into $root"
mkdir "$root"
tar --numeric-owner -C "$root" -xpf "$tarball" || fail "unpacking $tarball"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# As a Debian 12 machine has it: the release with its updates and security fixes.
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security_mirror $suite-security main
SOURCES
mount -t proc proc "$root/proc"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# Every path of the root but the ones apt, dpkg and the player are expected to change.
snapshot() {
  in_root find / -xdev \( -path /proc -o -path /tmp -o -path /home -o -path /root -o -path /var/log \
    -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /run \) -prune -o -print |
    sort
}

in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root useradd --create-home player
snapshot >"$work/before"

step "installing $(basename "$deb") with apt"
cp "$deb" "$root/tmp/"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log"; fail "apt-get install"; }
brought=$(grep -c '^Setting up ' "$work/install.log" || true)
step "installed, with $((brought - 1)) packages it depends on"

step "running the installed game, and the build folder's for comparison"
shot_args=(--headless --frames 60 --screenshot)
chroot --userspec=player:player "$root" /usr/bin/env -i PATH=/usr/bin:/bin:/usr/games HOME=/home/player \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  /bin/sh -c "cd && tovelin ${shot_args[*]} shot.png" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed game did not run"; }
mkdir -p "$work/home"
env -i PATH=/usr/bin:/bin HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/tovelin" "${shot_args[@]}" "$work/expected.png" >"$work/build-run.log" 2>&1 ||
  { cat "$work/build-run.log"; fail "the build folder's game did not run"; }
if ! "$build/screenshot_compare" "$work/expected.png" "$root/home/player/shot.png"; then
  cp "$work/expected.png" "$build/package-check-expected.png"
  cp "$root/home/player/shot.png" "$build/package-check-installed.png"
  cp "$root/home/player/.local/state/tovelin/tovelin.log" "$build/package-check-installed.log" 2>/dev/null || true
  fail "the installed game does not draw what the build folder's draws (both pictures and the log are in $build)"
fi
log="$root/home/player/.local/state/tovelin/tovelin.log"
[ -f "$log" ] || fail "no log at ${log#"$root"}"
grep -qF "Game data from /usr/share/games/tovelin" "$log" ||
  { cat "$log"; fail "the game did not read /usr/share/games/tovelin"; }
! grep -q '^\[\(error\|warning\)\]' "$log" || { grep '^\[\(error\|warning\)\]' "$log"; fail "errors or warnings in the game's log"; }
in_root /usr/games/tovelin --version

step "purging the package and what it brought"
in_root apt-get purge -y -q tovelin >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge"; }
in_root apt-get autoremove -y -q --purge >>"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get autoremove"; }
if in_root dpkg-query -W -f='${Status}\n' tovelin 2>/dev/null | grep -q installed; then
  fail "tovelin is still installed"
fi
snapshot >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then
  cat "$work/left" >&2
  fail "the root differs from before the install"
fi
step "ok: installed, drew the same picture as the build folder's game, and removed cleanly"
