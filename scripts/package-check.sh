#!/usr/bin/env bash
# Installs the Debian package the build made with apt on a fresh Debian 12 root (debootstrap),
# runs the installed game headless there as an ordinary user, then purges it together with the
# dependencies it brought and checks that the root holds the same files as before.
# Needs root and a package mirror (TOVELIN_DEBIAN_MIRROR, else debootstrap's default).
# Usage: scripts/package-check.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
fail() { echo "package-check: FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (scripts/setup.sh installs it)"
deb=$(ls -t "$build"/tovelin_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $build (make package)"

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

step "making a Debian 12 root in $root"
# shellcheck disable=SC2086  # the mirror is one optional word
debootstrap --variant=minbase bookworm "$root" ${TOVELIN_DEBIAN_MIRROR:-} >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; fail "debootstrap"; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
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

step "running the installed game"
chroot --userspec=player:player "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/player \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  /bin/sh -c 'cd && tovelin --headless --frames 60 --screenshot shot.png' >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed game did not run"; }
shot="$root/home/player/shot.png"
head -c 8 "$shot" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "no PNG screenshot at $shot"
log="$root/home/player/.local/share/tovelin/tovelin.log"
grep -qF "Game data from /usr/share/tovelin" "$log" || { cat "$log"; fail "the game did not read /usr/share/tovelin"; }
! grep -q '^\[error\]' "$log" || { grep '^\[error\]' "$log"; fail "errors in the game's log"; }
in_root tovelin --version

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
step "ok: installed, ran and removed cleanly"
