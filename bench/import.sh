#!/usr/bin/env bash
# The data services against the library's floors: importing a numeric CSV table against the
# library's reader (fann_read_train_from_file) on the same numbers in its format, and testing a
# network with the classification report against testing without it. Interleaved repetitions,
# medians, ratios. Usage: bench/import.sh BUILD_DIR [REPETITIONS] [MEGABYTES]
set -euo pipefail
build=${1:?"the build folder"}
repetitions=${2:-5}
megabytes=${3:-100}
bin=$build/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/data-bench" make "$work" "$megabytes"
echo "table: $(stat -c %s "$work/table.csv") bytes, $(head -1 "$work/table.data" | cut -d' ' -f1) rows;" \
  "the same numbers in the library's format: $(stat -c %s "$work/table.data") bytes"

# One measured run: "wall cpu peak-KiB" appended to the file named $1.
measure() {
  local into=$1
  shift
  "$bin/measure" /dev/null "$work/out" "$@" >>"$work/$into"
}
# The spool of the import goes to the work folder, as TMPDIR says.
export TMPDIR=$work
for ((r = 0; r < repetitions; r++)); do
  for pair in import test; do
    for side in $([ $((r % 2)) -eq 0 ] && echo "bare ours" || echo "ours bare"); do
      case $pair-$side in
        import-bare) measure import-bare "$bin/bare-read" "$work/table.data" ;;
        import-ours) measure import-ours "$bin/data-bench" import "$work/table.csv" "$work/imported.data" ;;
        test-bare) measure test-bare "$bin/data-bench" test "$work/classes.net" "$work/classes.data" ;;
        test-ours) measure test-ours "$bin/data-bench" test "$work/classes.net" "$work/classes.data" --report ;;
      esac
    done
  done
done
cmp "$work/imported.data" "$work/table.data"

median() { awk -v c="$2" '{print $c}' "$work/$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() {  # name, ours, bare, goal
  printf "%-52s %10s %10s %6s   goal %s\n" "$1" "$2" "$3" "$(ratio "$2" "$3")" "$4"
}
echo
echo "medians of $repetitions                                       ours       bare  ratio"
row "import ${megabytes} MB CSV / library's reader (wall s)" "$(median import-ours 1)" "$(median import-bare 1)" "<= 1.0"
row "import ${megabytes} MB CSV / library's reader (cpu s)" "$(median import-ours 2)" "$(median import-bare 2)" "<= 1.0"
row "import ${megabytes} MB CSV / library's reader (peak KiB)" "$(median import-ours 3)" "$(median import-bare 3)" "bounded"
row "test with the class report / without (cpu s)" "$(median test-ours 2)" "$(median test-bare 2)" "<= 1.1"
