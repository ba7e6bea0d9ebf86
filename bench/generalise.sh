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
cli=$build/cli/tovrim-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANGUAGE=en

declare -A hidden=([diabetes]="32" [gene]="4 2" [soybean]="16 8" [thyroid]="16 8")
# PROBEN1's published test-set classification errors of its layered networks (Prechelt 1994,
# table of the "pivot" architectures, mean over runs), where the report gives one.
declare -A published=([diabetes]="24.10" [gene]="16.67" [soybean]="29.40" [thyroid]="2.38")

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
done
echo "epochs: the median epoch of the best validation error; test error: mean +- standard deviation over seeds"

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
