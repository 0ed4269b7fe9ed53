#!/bin/sh
# Builds every libFuzzer target (*_fuzz) with clang in build/fuzz and runs
# each for a fixed number of inputs, starting from fuzz/corpus/<target>/ when
# there is one. New inputs go to a temporary directory; the corpus in the
# repository stays as it is.
# Usage: fuzz/run.sh [RUNS]   (default 20000)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20000}
dir="$root/build/fuzz"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTM_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTM_BUILD_GUI=OFF -DTM_BUILD_TESTS=OFF -DTM_BUILD_BENCH=OFF >/dev/null
targets=$(sed -n 's/^ *tm_add_fuzzer(\([a-z_]*_fuzz\)[ )].*/\1/p' "$root/fuzz/CMakeLists.txt")
# shellcheck disable=SC2086
cmake --build "$dir" -j 2 --target $targets
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in $targets; do
  echo "== $target ($runs runs)"
  mkdir -p "$scratch/$target"
  corpus=""
  if [ -d "$root/fuzz/corpus/$target" ]; then corpus="$root/fuzz/corpus/$target"; fi
  binary=$(find "$dir" -type f -name "$target" | head -n 1)
  # shellcheck disable=SC2086
  "$binary" -runs="$runs" -max_len=8192 -timeout=10 "$scratch/$target" $corpus
done
