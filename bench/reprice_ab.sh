#!/bin/sh
# Times `tarimetar-cli reprice` (every plan of the 35 built-in types) over a
# whole synthetic log beside the floor program that only reads the log
# (bench/reprice_floor.cpp), run alternately A B A B so that both see the
# same machine, and prints each one's median wall and CPU time,
# its peak memory and the ratio of the medians.
#
#   bench/reprice_ab.sh BUILD_DIR [RUNS] [COUNT] [in-order|nearly-sorted]
#
# BUILD_DIR is a build with bench on (a Release build for real figures);
# RUNS defaults to 9, COUNT to 1000000, the shape to nearly-sorted. The log
# goes to a fresh directory under $TMPDIR (default /tmp), removed at the end.
set -eu
. "$(dirname "$0")/ab_lib.sh"
ab_prepare reprice_ab.sh "$@"

# The settings and data directories are the log's, so the built-in types
# are the tariff.
export TARIMETAR_HOME="$dir" XDG_CONFIG_HOME="$dir/config"
ab_compare "tarimetar-cli reprice" "$bin/tarimetar-cli reprice --dir $dir" "$bin/reprice_floor $dir"
