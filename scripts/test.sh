#!/bin/sh
# Builds and runs every test twice: a normal build with warnings as errors,
# then under AddressSanitizer and UndefinedBehaviorSanitizer; then a short run
# of every fuzz target. Incremental.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc 2>/dev/null || echo 2)
# Paths inside the tree hash alike in every checkout, so ccache shares objects.
export CCACHE_BASEDIR="$root"

run_suite() {
  name=$1; shift
  dir="$root/build/$name"
  echo "== $name"
  cmake -S "$root" -B "$dir" -G Ninja -DTM_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite debug -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite asan-ubsan -DCMAKE_BUILD_TYPE=Debug -DTM_SANITIZE=ON -DTM_BUILD_BENCH=OFF
# The fuzz targets of the stored-file readers, briefly, so they stay built
# and exercised.
"$root/fuzz/run.sh" "${TM_FUZZ_RUNS:-3000}"
echo "== all tests passed"
