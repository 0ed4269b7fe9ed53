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
build=${1:?usage: reprice_ab.sh BUILD_DIR [RUNS] [COUNT] [in-order|nearly-sorted]}
runs=${2:-9}
count=${3:-1000000}
shape=${4:-nearly-sorted}
bin=$build/bin
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarimetar-ab-XXXXXX")
trap 'rm -rf "$dir"' EXIT

"$bin/make_log" "$dir" "$count" "$shape"
log=$dir/veza.dat
echo "log: $count connections, $shape, $(stat -c %s "$log") + $(stat -c %s "$dir/veza.stt") bytes"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# One timed run: wall seconds, user+system seconds, peak RSS in KB.
timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$dir/time" "$@" > /dev/null
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$dir/time"
}

# The settings and data directories are the log's, so the built-in types
# are the tariff.
export TARIMETAR_HOME="$dir" XDG_CONFIG_HOME="$dir/config"
a="$bin/tarimetar-cli reprice --dir $dir"
b="$bin/reprice_floor $dir"
: > "$dir/a"
: > "$dir/b"
$a > /dev/null  # both read the files from the page cache
i=0
while [ "$i" -lt "$runs" ]; do
  timed $a >> "$dir/a"
  timed $b >> "$dir/b"
  i=$((i + 1))
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for side in a b; do
  wall=$(cut -d' ' -f1 "$dir/$side" | median)
  cpu=$(cut -d' ' -f2 "$dir/$side" | median)
  rss=$(cut -d' ' -f3 "$dir/$side" | median)
  eval "${side}_wall=$wall ${side}_cpu=$cpu"
  name=$([ "$side" = a ] && echo "tarimetar-cli reprice" || echo "floor program        ")
  echo "$name  wall ${wall}s  cpu ${cpu}s  peak RSS ${rss} KB  (median of $runs)"
done
awk -v aw="$a_wall" -v bw="$b_wall" -v ac="$a_cpu" -v bc="$b_cpu" 'BEGIN {
  printf "ratio                wall %.2f  cpu %.2f\n", aw / bw, (bc > 0 ? ac / bc : 0) }'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
