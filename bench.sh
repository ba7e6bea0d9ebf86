#!/usr/bin/env bash
# Measures the train command against the bare library: times (median of interleaved
# repetitions) and, where valgrind is installed, instruction counts of the training loops; then
# tovrim-cli's commands and the window's start against bare programs (bench/commands.sh); the
# exported C code of a network against fann_run (bench/bare/export.c); and the data services
# against the library's reader (bench/import.sh); tune on two cores against one and as shards
# against unsharded (bench/tune.sh); then training with a validation set on the library's
# benchmark problems, what one tune line finds there, and what the validation costs
# (bench/generalise.sh; PROBEN1's own partitions where TOVRIM_PROBEN1 names a folder of them).
#   ./bench.sh [REPETITIONS]                  builds into ./build, then measures (default 7)
#   ./bench.sh --no-build DIR [REPETITIONS]   measures the programs already built in DIR
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --no-build ]; then
  bin=${2:?"--no-build needs the folder that holds TovrimBench and press"}
  shift 2
else
  . scripts/deps.sh
  tovrim_install_packages "${tovrim_build_packages[@]}" "${tovrim_test_packages[@]}" valgrind xvfb libfann-doc python3
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIM_BUILD_BENCH=ON >/dev/null
  cmake --build build -j "$(nproc)" --target TovrimBench press tovrim-cli Tovrim \
    bare-run bare-test bare-add bare-train bare-read bare-window measure viewable bare-export data-bench
  bin=build/bench
fi
repetitions=${1:-7}

"$bin/TovrimBench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

if command -v valgrind >/dev/null; then
  epochs=200
  count() {  # instructions spent inside the loop function $2 of variant $1
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --toggle-collect="$2" --callgrind-out-file="$out" \
      "$bin/press" "$1" "$epochs" >/dev/null 2>&1
    awk '/^(summary|totals):/ {print $2; exit}' "$out"
    rm -f "$out"
  }
  bare=$(count bare 'BarePress*')
  wrapper=$(count wrapper 'WrapperPress*')
  curve=$(count curve 'CurvePress*')
  awk -v b="$bare" -v w="$wrapper" -v c="$curve" -v e="$epochs" 'BEGIN {
    printf "instructions (%d epochs): bare loop %d, TBroxFann::Train loop %d, with curve %d\n", e, b, w, c
    printf "ratio TBroxFann::Train loop / bare loop, instructions: %.4f\n", w / b
    printf "ratio loop with curve / loop without, instructions: %.4f\n", c / w }'
fi

bench/commands.sh "$bin/.." "$repetitions"

"$bin/bare-export" "$bin/export"
if command -v valgrind >/dev/null; then
  # Instructions of one pass over the samples, in fann_run and in the generated NAME_run.
  exported() {
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --toggle-collect="$3" --callgrind-out-file="$out" \
      "$bin/bare-export" "$bin/export" "$1" "$2" >/dev/null 2>&1
    awk '/^(summary|totals):/ {print $2; exit}' "$out"
    rm -f "$out"
  }
  for net in adds wide; do
    awk -v n="$net" -v l="$(exported $net library fann_run)" -v c="$(exported $net code ${net}_run)" \
      'BEGIN { printf "instructions of 1000 samples (%s): fann_run %d, generated code %d, ratio %.4f\n", n, l, c, c / l }'
  done
fi

bench/import.sh "$bin/.." "$repetitions"

bench/tune.sh "$bin/.." "$repetitions"

bench/generalise.sh "$bin/.." "${TOVRIM_PROBEN1:-}"
