#!/bin/sh
# Installs the Debian package into a fresh Debian 12 root and removes it
# again, as a user would with apt: the dependencies come from the archive,
# the programs run, the desktop files validate, and removal leaves nothing
# of the package behind.
#   install_test.sh PACKAGE.deb [ROOT_CACHE_DIR]
# The root is made with debootstrap (minbase) and kept in ROOT_CACHE_DIR
# (default build/debootstrap-root) so that later runs start from a copy.
# Exit 77 (skipped) when it cannot run here: not root, no debootstrap, or
# TM_INSTALL_TEST is not 1 (it downloads a few hundred MB the first time).
set -eu
deb=$(readlink -f "$1")
cache=${2:-build/debootstrap-root}
mirror=${TM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
if [ "${TM_INSTALL_TEST:-0}" != 1 ]; then
  echo "skipped: set TM_INSTALL_TEST=1 to install the package into a fresh Debian 12 root"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then echo "skipped: needs root (debootstrap, chroot)"; exit 77; fi
if ! command -v debootstrap >/dev/null 2>&1; then echo "skipped: debootstrap is not installed"; exit 77; fi
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ ! -x "$cache/bin/sh" ]; then
  echo "making a Debian 12 root in $cache"
  rm -rf "$cache"
  debootstrap --variant=minbase bookworm "$cache" "$mirror" >"$cache.log" 2>&1 ||
    { tail -n 20 "$cache.log" >&2; fail "debootstrap"; }
  chroot "$cache" sh -c "apt-get update -qq" || fail "apt-get update in the root"
fi
root=$(mktemp -d /var/tmp/tarimetar-install.XXXXXX)
cleanup() {
  for m in dev/pts dev proc; do umount "$root/$m" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$cache/." "$root/"
mount --bind /dev "$root/dev"; mount --bind /dev/pts "$root/dev/pts"; mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

find "$root" -xdev \( -path "$root/proc" -o -path "$root/dev" -o -path "$root/tmp" -o -path "$root/var" \) \
  -prune -o -print | sed "s|^$root||" | sort >"$root.before"
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./tmp/$name" \
  >"$root.apt" 2>&1 || { tail -n 30 "$root.apt" >&2; fail "apt-get install"; }
echo "installed: $(in_root dpkg-query -W -f='${Package} ${Version}' tarimetar)"

# Prints what a command printed and checks its first line.
expect_output() {
  pattern=$1; shift
  out=$(in_root "$@") || fail "$*"
  echo "$out"
  echo "$out" | head -n 1 | grep -q "$pattern" || fail "$*: unexpected output"
}
expect_output '^impulses: ' tarimetar-cli charge --type HiNet --start 2026-12-14T10:59:30 --end 2026-12-14T11:00:10
for program in tarimetar trstat; do
  [ -e "$root/usr/bin/$program" ] || continue  # the package test checks what must be there
  expect_output "^$program " "$program" --version
done
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends desktop-file-utils" \
  >/dev/null 2>&1 || fail "installing desktop-file-utils"
in_root sh -c 'desktop-file-validate /usr/share/applications/*.desktop' ||
  fail "desktop-file-validate"
in_root man -w tarimetar-cli >/dev/null 2>&1 || in_root test -f /usr/share/man/man1/tarimetar-cli.1.gz ||
  fail "no manual page"

in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge tarimetar" >/dev/null 2>&1 ||
  fail "apt-get remove"
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get autoremove -y -qq --purge" >/dev/null 2>&1 || true
left=$(find "$root" -xdev \( -path "$root/proc" -o -path "$root/dev" -o -path "$root/tmp" -o -path "$root/var" \) \
  -prune -o -print | sed "s|^$root||" | sort | comm -13 "$root.before" - | grep -i 'tarimetar\|trstat' || true)
rm -f "$root.before" "$root.apt"
[ -z "$left" ] || fail "left behind after removal: $left"
echo "installed, ran and removed cleanly"
