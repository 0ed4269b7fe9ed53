#!/bin/sh
# Builds the counter (incrementally) and starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTM_BUILD_TESTS=OFF -DTM_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release"
exec "$root/build/release/bin/tarimetar" "$@"
