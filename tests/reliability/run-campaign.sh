#!/bin/sh
# The full reliability campaign (see docs/RELIABILITY.md):
#   - kill -9 of the real counter at random moments while it counts and
#     right after the link ends (KILL_TRIALS of each kind),
#   - disk-full runs on a small tmpfs (DISKFULL_TRIALS; needs root),
#   - concurrent append and read in two processes (CONCURRENT_ROUNDS),
#   - every fuzz target for FUZZ_RUNS executions (clang and libFuzzer).
# Usage: tests/reliability/run-campaign.sh [KILL_TRIALS] [DISKFULL_TRIALS]
#        [CONCURRENT_ROUNDS] [FUZZ_RUNS]      (defaults 50 10 20 100000;
#        FUZZ_RUNS 0 leaves the fuzzers out)
# Builds build/debug first; prints the figures at the end and exits non-zero
# when any part failed.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
kills=${1:-50}
diskfull=${2:-10}
rounds=${3:-20}
fuzzruns=${4:-100000}
build="$root/build/debug"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null || exit 1
cmake --build "$build" -j 2 --target test_reliability_campaign test_connection_logging tarimetar tarimetar-cli \
  || exit 1

echo "== kill -9 and full disk: $kills trials of each kill kind, $diskfull disk-full trials"
# Run directly: CTest would stop it after the short run's time limit.
TM_KILL_TRIALS=$kills TM_DISKFULL_TRIALS=$diskfull LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Europe/Zagreb \
  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  TARIMETAR_PROGRAM="$build/bin/tarimetar" TARIMETAR_CLI="$build/bin/tarimetar-cli" \
  "$build/bin/test_reliability_campaign" >"$out/campaign" 2>&1 || failed=1
grep -E 'campaign:|SKIPPED|FAILED|Failure' "$out/campaign"

echo "== concurrent append and read: $rounds rounds of 100 appends"
if "$build/bin/test_connection_logging" --gtest_brief=1 --gtest_repeat="$rounds" \
  --gtest_filter='*AReaderNeverSeesATornRecordWhileAnotherProcessAppends' >"$out/concurrent" 2>&1; then
  echo "campaign: concurrent append/read: rounds $rounds, torn or inconsistent reads 0"
else
  failed=1
  echo "campaign: concurrent append/read: FAILED (see below)"
  tail -20 "$out/concurrent"
fi

if [ "$fuzzruns" -eq 0 ]; then exit $failed; fi
echo "== fuzzers: $fuzzruns executions each"
if "$root/fuzz/run.sh" "$fuzzruns" >"$out/fuzz" 2>&1; then
  awk '/^== /{target=$2} /^Done [0-9]+ runs/{print "campaign: fuzz " target ": executions " $2 ", crashes 0"}' \
    "$out/fuzz"
else
  failed=1
  echo "campaign: fuzz: FAILED"
  tail -30 "$out/fuzz"
fi
exit $failed
