#!/bin/sh
# Builds the counter (incrementally) and starts it.
#   --demo   starts it instead against the dial-up simulator, which plays a
#            short call every few minutes, with its own temporary data,
#            settings and fake system (removed when the counter ends).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
demo=false
if [ "${1:-}" = "--demo" ]; then
  demo=true
  shift
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTM_BUILD_TESTS=OFF -DTM_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release"
bin="$root/build/release/bin"
if ! $demo; then
  exec "$bin/tarimetar" "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/tarimetar-demo-XXXXXX")
player=""
cleanup() {
  if [ -n "$player" ]; then
    kill "$player" 2>/dev/null || true
    wait "$player" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$dir/root" "$dir/data" "$dir/config"
scenario="$root/sim/scenarios/demo.scn"
# The peers exist before the counter's first start, which takes them into
# its list of dial-up entries.
"$bin/tarimetar-sim" setup --root "$dir/root" "$scenario"
"$bin/tarimetar-sim" play --root "$dir/root" --loop "$scenario" >"$dir/simulator.log" &
player=$!
echo "Demo: a simulated call starts in 20 s and lasts about a minute, then one every three minutes."
echo "Demo files (removed at the end): $dir"
TARIMETAR_SYSROOT="$dir/root" \
TARIMETAR_HOME="$dir/data" \
XDG_CONFIG_HOME="$dir/config" \
TARIMETAR_INSTANCE_NAME="tarimetar-demo-$$" \
TARIMETAR_HANGUP_CMD="'$bin/tarimetar-sim' hangup --root '$dir/root'" \
  "$bin/tarimetar" "$@"
