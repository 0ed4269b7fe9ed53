#!/bin/sh
# Builds the Debian package from a build tree and checks it as a user's
# system would see it: the paths it installs, its control fields, its
# desktop files and AppStream entry, that the programs run from it, and
# that lintian finds no errors.
#   package_test.sh BUILD_DIR [GUI_PROGRAM...]
# Exit 77 (skipped) when the Debian packaging tools are missing.
set -eu
build=$1
shift
gui_programs="$*"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/tarimetar_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no tarimetar_*.deb was written"
echo "package: $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expect() {
  grep -qx "$1" "$work/contents" || fail "the package lacks $1"
}
for path in /usr/bin/tarimetar-cli /usr/lib/tarimetar/tarimetar-cli \
    /usr/lib/tarimetar/libdunstat.so /usr/lib/tarimetar/liblang.so \
    /usr/lib/tarimetar/Lng/croatian.lng /usr/lib/tarimetar/Lng/english.lng \
    /usr/share/man/man1/tarimetar-cli.1.gz \
    /usr/share/doc/tarimetar/copyright /usr/share/doc/tarimetar/changelog.gz; do
  expect "$path"
done
if [ -n "$gui_programs" ]; then
  for program in $gui_programs; do
    expect "/usr/bin/$program"
    expect "/usr/lib/tarimetar/$program"
    expect "/usr/share/applications/$program.desktop"
    expect "/usr/share/man/man1/$program.1.gz"
    expect "/usr/share/icons/hicolor/scalable/apps/$program.svg"
    for size in 16 22 24 32 48 64 128 256; do
      expect "/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
    done
  done
  expect /usr/share/metainfo/hr.tarimetar.Tarimetar.metainfo.xml
  grep -q '^/usr/lib/tarimetar/Sound/.*\.wav$' "$work/contents" || fail "no sounds"
  grep -q '^/usr/lib/tarimetar/Help/.*\.html$' "$work/contents" || fail "no help pages"
fi
# Nothing of ours outside /usr.
if grep -v '^/usr' "$work/contents" | grep -v '^/$' | grep -q .; then
  fail "files outside /usr: $(grep -v '^/usr' "$work/contents" | grep -v '^/$' | tr '\n' ' ')"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarimetar ] || fail "Package is $(field Package)"
[ "$(field Section)" = net ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
case "$(field Depends)" in
  *libc6*) ;;
  *) fail "Depends were not computed: $(field Depends)" ;;
esac
if [ -n "$gui_programs" ]; then
  case "$(field Depends)" in
    *libqt6widgets6*) ;;
    *) fail "Depends lack Qt: $(field Depends)" ;;
  esac
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
if [ -n "$gui_programs" ]; then
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop files"
  fi
  if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "AppStream"
  fi
  # Answered without a display.
  for program in $gui_programs; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version | grep -q "^$program " \
      || fail "$program --version"
  done
fi
"$root/usr/bin/tarimetar-cli" charge --type HiNet --start 2026-12-14T10:59:30 \
  --end 2026-12-14T11:00:10 | grep -q '^impulses: ' || fail "tarimetar-cli charge from the package"

if command -v lintian >/dev/null 2>&1; then
  # Errors fail the test; warnings are shown for the developer.
  lintian --allow-root --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi
else
  echo "lintian is not installed: its check was skipped"
fi
echo "package checked"
# Installing it into a fresh Debian root takes minutes and a download: only
# on request (see install_test.sh).
status=0
sh "$(dirname "$0")/install_test.sh" "$deb" "${TM_INSTALL_ROOT:-$build/debootstrap-root}" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"
