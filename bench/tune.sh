#!/usr/bin/env bash
# tune's speed on a real problem: a search of every set-up from several seeds on two cores
# against the same runs one after another (wall time), and the same plan run as shards against
# the unsharded run (total work: user + system CPU time of all the shards' processes, and of
# tune-merge). Interleaved repetitions, medians, ratios; the shards' merge is checked to print
# what the unsharded run prints.
#
# Usage: bench/tune.sh BUILD_DIR [REPETITIONS] [EPOCHS] [SHARDS]
# The plan: the diabetes problem of the library's benchmark files (Debian's libfann-doc),
# --layers 8 16 2, the five algorithms, --seeds 5, EPOCHS epochs (default 1000): 25 runs.
set -euo pipefail
build=${1:?"the build folder"}
repetitions=${2:-7}
epochs=${3:-1000}
shards=${4:-3}
cli=$build/cli/tovrim-cli
measure=$build/bench/measure
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANGUAGE=en

data=/usr/share/doc/libfann-dev/examples/datasets/diabetes.train
if [ -f "$data.gz" ] && [ ! -f "$data" ]; then
  gzip -dc "$data.gz" >"$work/diabetes.train"
  data=$work/diabetes.train
fi
plan=(tune "$data" --layers 8 16 2 --seeds 5 --epochs "$epochs")

# One measured run: "wall cpu peak-KiB" appended to the file named $1, standard output to $2.
run() {
  local into=$1 out=$2
  shift 2
  "$measure" /dev/null "$out" "$@" >>"$work/$into"
}

# The shards one after another, then their merge: one line "shards-cpu merge-cpu" per repetition.
sharded() {
  local k cpu=0 line files=()
  for ((k = 1; k <= shards; k++)); do
    line=$("$measure" /dev/null /dev/null "$cli" "${plan[@]}" --jobs 1 --shard "$k/$shards" \
      --shard-out "$work/shard$k.json")
    cpu=$(awk -v a="$cpu" -v b="$(echo "$line" | cut -d' ' -f2)" 'BEGIN { print a + b }')
    files+=("$work/shard$k.json")
  done
  line=$("$measure" /dev/null "$work/merged.json" "$cli" tune-merge "${files[@]}" --json)
  echo "$cpu $(echo "$line" | cut -d' ' -f2)" >>"$work/shards"
}

for ((r = 0; r < repetitions; r++)); do
  # The three kinds in a rotating order, so that none always runs first on a warm or cold machine.
  kinds=(one two shards)
  for ((k = 0; k < 3; k++)); do
    case ${kinds[$(((r + k) % 3))]} in
      one) run one "$work/one.json" "$cli" "${plan[@]}" --jobs 1 --json ;;
      two) run two "$work/two.json" "$cli" "${plan[@]}" --jobs 2 --json ;;
      shards) sharded ;;
    esac
  done
done
cmp "$work/one.json" "$work/two.json"
cmp "$work/one.json" "$work/merged.json"

median() { awk -v c="$2" '{print $c}' "$work/$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "tune on diabetes.train, --layers 8 16 2, five algorithms, --seeds 5, --epochs $epochs (25 runs);" \
  "medians of $repetitions interleaved repetitions"
awk -v a="$(median two 1)" -v b="$(median one 1)" -v c="$(median two 2)" -v d="$(median one 2)" 'BEGIN {
  printf "tune --jobs 2 / --jobs 1, wall s: %.3f / %.3f = %.3f   goal <= 0.55\n", a, b, a / b
  printf "tune --jobs 2 / --jobs 1, cpu s: %.3f / %.3f = %.3f\n", c, d, c / d }'
awk -v s="$(median shards 1)" -v m="$(median shards 2)" -v u="$(median one 2)" -v n="$shards" 'BEGIN {
  printf "%d shards / unsharded, cpu s: %.3f / %.3f = %.3f   goal <= 1.05\n", n, s, u, s / u
  printf "%d shards and tune-merge / unsharded, cpu s: %.3f / %.3f = %.3f\n", n, s + m, u, (s + m) / u }'
