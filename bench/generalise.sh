#!/usr/bin/env bash
# Training that generalises, on real classification problems: for each problem a network of a
# fixed layout trained by train-file with a validation set and early stopping, then its
# classification error on the held-out test part, over several seeds (mean and spread).
#
# Usage: bench/generalise.sh BUILD_DIR [FOLDER] [SEEDS] [PATIENCE]
#   FOLDER holds NAME-train.data, NAME-valid.data and NAME-test.data (or .data.gz) per problem:
#   PROBEN1's own partitions (e.g. diabetes1-train.data.gz ...). Without it, the library's own
#   benchmark files are used (Debian's libfann-doc installs them in
#   /usr/share/doc/libfann-dev/examples/datasets: NAME.train and NAME.test, a random halving of
#   each problem), their .train file split into the first two thirds for training and the last
#   third for validation, in the file's order.
# Then, per problem, what one tune line finds (a second table): every set-up
# of the layouts none (inputs straight to outputs), one hidden layer of 16 and the layout above,
# the algorithms RPROP and incremental, the hidden functions sigmoid_symmetric and
# elliot_symmetric, --seeds 5, each run stopped early on the validation part (a report every 5
# epochs, patience TUNE_PATIENCE reports, default 20, at most 2000 epochs); tune's best network
# (the best single run of the set-up with the lowest mean validation error) scored on the test
# part, against PROBEN1's best published mean of any network kind.
# Then --validate's cost: train-file on the thyroid problem's training part, 1000 epochs at the
# default report interval, with a validation file of a fifth of its size and without (CPU time,
# medians of interleaved runs, measured by BUILD_DIR/bench/measure).
# Settings (PROBEN1's conventions): RPROP, elliot_symmetric hidden units, linear outputs, the
# layouts below, a report every 5 epochs, patience 60 reports (or PATIENCE), at most 3000 epochs.
set -euo pipefail
build=${1:?"the build folder"}
folder=${2:-}
seeds=${3:-10}
patience=${4:-60}
tune_patience=${TUNE_PATIENCE:-20}
cli=$build/cli/tovrim-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANGUAGE=en

declare -A hidden=([diabetes]="32" [gene]="4 2" [soybean]="16 8" [thyroid]="16 8")
# PROBEN1's published test-set classification errors of its layered networks (Prechelt 1994,
# table of the "pivot" architectures, mean over runs), where the report gives one.
declare -A published=([diabetes]="24.10" [gene]="16.67" [soybean]="29.40" [thyroid]="2.38")
# The best mean test-set classification error of any network kind that PROBEN1 reports.
declare -A best_published=([diabetes]="24.10" [gene]="13.64" [soybean]="9.06" [thyroid]="2.32")

# A data file, unpacked where it is compressed.
data() {
  local name=$1
  if [ -f "$name.gz" ]; then
    gzip -dc "$name.gz" >"$work/$(basename "$name")"
    echo "$work/$(basename "$name")"
  else
    echo "$name"
  fi
}

# The first $2 samples of data file $1 into $3, the rest into $4.
halves() {
  awk -v first="$2" -v a="$3" -v b="$4" '
    NR == 1 { n = $1; i = $2; o = $3; print first, i, o > a; print n - first, i, o > b; next }
    { k = int((NR - 2) / 2); print > (k < first ? a : b) }' "$1"
}

# The share of test samples whose largest output is not the desired class's, in percent.
classification_error() {
  local net=$1 test=$2
  awk 'NR > 1 && NR % 2 == 0' "$test" >"$work/inputs"
  awk 'NR > 1 && NR % 2 == 1' "$test" >"$work/desired"
  "$cli" run "$net" <"$work/inputs" >"$work/answers"
  paste -d'|' "$work/answers" "$work/desired" | awk -F'|' '
    function argmax(text,   v, n, k, best) {
      n = split(text, v, " "); best = 1
      for (k = 2; k <= n; k++) if (v[k] + 0 > v[best] + 0) best = k
      return best
    }
    { wrong += argmax($1) != argmax($2); total++ }
    END { printf "%.2f\n", 100 * wrong / total }'
}

printf '%-10s %-7s %-10s %-18s %-12s %s\n' problem hidden "epochs" "test error %" published "seeds"
tuned=()
for problem in diabetes gene soybean thyroid; do
  if [ -n "$folder" ]; then
    train=$(data "$folder/${problem}1-train.data")
    valid=$(data "$folder/${problem}1-valid.data")
    test=$(data "$folder/${problem}1-test.data")
  else
    datasets=/usr/share/doc/libfann-dev/examples/datasets
    all=$(data "$datasets/$problem.train")
    test=$(data "$datasets/$problem.test")
    count=$(head -1 "$all" | cut -d' ' -f1)
    train=$work/$problem-train.data valid=$work/$problem-valid.data
    halves "$all" $((count * 2 / 3)) "$train" "$valid"
  fi
  read -r _ inputs outputs <"$train"
  errors=() epochs=()
  for ((seed = 1; seed <= seeds; seed++)); do
    # shellcheck disable=SC2086
    "$cli" create "$inputs" ${hidden[$problem]} "$outputs" --seed "$seed" --hidden-function elliot_symmetric \
      --output-function linear -o "$work/fresh.net"
    "$cli" train-file "$work/fresh.net" "$train" -o "$work/best.net" --algorithm rprop --seed "$seed" \
      --validate "$valid" --patience "$patience" --curve-every 5 --max-epochs 3000 --desired-error 0 >"$work/said"
    epochs+=("$(sed -n 's/^best at epoch \([0-9]*\):.*/\1/p' "$work/said")")
    errors+=("$(classification_error "$work/best.net" "$test")")
  done
  stats=$(printf '%s\n' "${errors[@]}" | awk '{s += $1; q += $1 * $1; n++}
    END { m = s / n; v = n > 1 ? (q - n * m * m) / (n - 1) : 0; printf "%.2f +- %.2f", m, sqrt(v > 0 ? v : 0) }')
  best=$(printf '%s\n' "${epochs[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
  printf '%-10s %-7s %-10s %-18s %-12s %s\n' "$problem" "${hidden[$problem]// /+}" "$best" "$stats" \
    "${published[$problem]}" "$seeds"

  # One tune line over layouts (none among them), algorithms, hidden functions and seeds.
  # shellcheck disable=SC2086
  took=$("$build/bench/measure" /dev/null "$work/tune.json" "$(command -v nice)" -n 10 "$cli" tune "$train" \
    --layers "$inputs" "$outputs" --layers "$inputs" 16 "$outputs" \
    --layers "$inputs" ${hidden[$problem]} "$outputs" --algorithms rprop,incremental \
    --hidden-functions sigmoid_symmetric,elliot_symmetric --seed 1 --seeds 5 --validate "$valid" \
    --patience "$tune_patience" --curve-every 5 --epochs 2000 --json -o "$work/tuned.net")
  error=$(classification_error "$work/tuned.net" "$test")
  # The runs come best set-up first, each set-up's best run first: the first is the saved network.
  tuned+=("$(python3 - "$work/tune.json" "$problem" "$error" "${best_published[$problem]}" "$took" <<'PYTHON'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))
problem, error, goal = sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
wall, cpu = (float(v) for v in sys.argv[5].split()[:2])
best = runs[0]
mine = [r["validation_mse"] for r in runs if r["candidate"] == best["candidate"]]
setups = len({r["candidate"] for r in runs})
print("%-10s %-40s %-6d %-6d %-19s %-8.2f %-7.2f %s" % (
    problem, best["candidate"], best["seed"], best["best_epoch"],
    "%.5f +- %.5f" % (statistics.mean(mine), statistics.stdev(mine)), error, goal,
    "met" if error <= goal else "missed") +
      " (%d set-ups, %d runs; %.0f s wall, %.0f s CPU)" % (setups, len(runs), wall, cpu))
PYTHON
  )")
done
echo "epochs: the median epoch of the best validation error; test error: mean +- standard deviation over seeds"
echo
echo "one tune line per problem, its best network on the test part:"
printf '%-10s %-40s %-6s %-6s %-19s %-8s %s\n' problem "best set-up" seed epoch "validation mse" "test %" \
  "goal %"
printf '%s\n' "${tuned[@]}"
echo "validation mse: the best set-up's mean +- standard deviation over its seeds; goal: PROBEN1's best" \
  "published mean of any network kind"

count=$(head -1 "$train" | cut -d' ' -f1)
halves "$train" $((count / 5)) "$work/fifth.data" "$work/rest.data"
"$cli" create "$inputs" ${hidden[thyroid]} "$outputs" --seed 1 --hidden-function elliot_symmetric --output-function linear \
  -o "$work/fresh.net"
for ((r = 0; r < 5; r++)); do
  for side in $([ $((r % 2)) -eq 0 ] && echo "plain validated" || echo "validated plain"); do
    extra=()
    [ "$side" = validated ] && extra=(--validate "$work/fifth.data")
    "$build/bench/measure" /dev/null /dev/null "$cli" train-file "$work/fresh.net" "$train" -o "$work/t.net" \
      --max-epochs 1000 --desired-error 0 "${extra[@]}" >>"$work/$side"
  done
done
median() { awk '{print $2}' "$work/$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
awk -v a="$(median validated)" -v b="$(median plain)" 'BEGIN {
  printf "train-file --validate (a fifth of the data) / without, cpu s: %.3f / %.3f = %.3f   goal <= 1.25\n", a, b, a / b }'
