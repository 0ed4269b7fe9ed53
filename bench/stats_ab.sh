#!/bin/sh
# Times `tarimetar-cli stats --kind hours` over a whole synthetic log beside
# the floor program (bench/stats_floor.cpp), run alternately A B A B so that
# both see the same machine, and prints each one's median wall and CPU time,
# its peak memory and the ratio of the medians.
#
#   bench/stats_ab.sh BUILD_DIR [RUNS] [COUNT] [in-order|nearly-sorted]
#
# BUILD_DIR is a build with bench on (a Release build for real figures);
# RUNS defaults to 9, COUNT to 1000000, the shape to nearly-sorted. The log
# goes to a fresh directory under $TMPDIR (default /tmp), removed at the end.
set -eu
. "$(dirname "$0")/ab_lib.sh"
ab_prepare stats_ab.sh "$@"

ab_compare "tarimetar-cli stats" \
  "$bin/tarimetar-cli stats --log $log --kind hours --from 1990-01-01T00:00:00 --to 2030-01-01T00:00:00" \
  "$bin/stats_floor $log"
