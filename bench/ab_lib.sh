# Shared part of the A/B timing scripts (bench/stats_ab.sh,
# bench/reprice_ab.sh), sourced by them: makes the synthetic log, runs the
# program A and its floor B alternately A B A B so that both see the same
# machine, and prints each one's median wall and CPU time, its peak memory
# and the ratio of the medians.

# ab_prepare SCRIPT_NAME "$@": reads BUILD_DIR [RUNS] [COUNT] [SHAPE], sets
# build, runs, count, shape, bin, dir and log, and writes the log into a
# fresh directory under $TMPDIR that is removed on exit.
ab_prepare() {
  usage="usage: $1 BUILD_DIR [RUNS] [COUNT] [in-order|nearly-sorted]"
  shift
  build=${1:?$usage}
  runs=${2:-9}
  count=${3:-1000000}
  shape=${4:-nearly-sorted}
  bin=$build/bin
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tarimetar-ab-XXXXXX")
  trap 'rm -rf "$dir"' EXIT

  "$bin/make_log" "$dir" "$count" "$shape"
  log=$dir/veza.dat
  echo "log: $count connections, $shape, $(stat -c %s "$log") + $(stat -c %s "$dir/veza.stt") bytes"
  ab_print_load
}

ab_print_load() { echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"; }

# One timed run: wall seconds, user+system seconds, peak RSS in KB.
ab_timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$dir/time" "$@" > /dev/null
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$dir/time"
}

ab_median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ab_compare NAME_A COMMAND_A COMMAND_B: the commands are split into words
# at blanks, so no word of them may hold a blank.
ab_compare() {
  name_a=$1
  a=$2
  b=$3
  : > "$dir/a"
  : > "$dir/b"
  $a > /dev/null  # both read the files from the page cache
  i=0
  while [ "$i" -lt "$runs" ]; do
    ab_timed $a >> "$dir/a"
    ab_timed $b >> "$dir/b"
    i=$((i + 1))
  done

  width=$(printf '%s\n%s\n' "$name_a" "floor program" | awk '{ n = length > n ? length : n } END { print n }')
  for side in a b; do
    wall=$(cut -d' ' -f1 "$dir/$side" | ab_median)
    cpu=$(cut -d' ' -f2 "$dir/$side" | ab_median)
    rss=$(cut -d' ' -f3 "$dir/$side" | ab_median)
    eval "${side}_wall=$wall ${side}_cpu=$cpu"
    name=$([ "$side" = a ] && echo "$name_a" || echo "floor program")
    printf '%-*s  wall %ss  cpu %ss  peak RSS %s KB  (median of %s)\n' "$width" "$name" "$wall" "$cpu" "$rss" "$runs"
  done
  awk -v w="$width" -v aw="$a_wall" -v bw="$b_wall" -v ac="$a_cpu" -v bc="$b_cpu" 'BEGIN {
    printf "%-*s  wall %.2f  cpu %.2f\n", w, "ratio", aw / bw, (bc > 0 ? ac / bc : 0) }'
  ab_print_load
}
