#!/usr/bin/env bash
# Makes the README's pictures again: the learning curve and answer maps of seeded runs of
# tovrim-cli (builds it first, installing what is missing). Each command is printed as it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tovrim_install_packages "${tovrim_build_packages[@]}"

# Without the tests and the benchmark, whose packages the build packages do not include.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTOVRIM_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target tovrim-cli
cli=build/cli/tovrim-cli
# The pictures' texts follow the run's language: English, as the manual's sessions are.
export LANGUAGE=en
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs

run() {
  echo "\$ tovrim-cli ${*//$work\//}" >&2
  "$cli" "$@"
}
# One press of seed 1, its curve and its answers; then the same seed stopped after 2000 epochs.
run train --seed 1 -o "$work/adds.net" --curve docs/curve.png
run table "$work/adds.net" --png docs/answers.png | tail -1
run train --seed 1 --epochs 2000 -o "$work/early.net"
run table "$work/early.net" --png docs/answers-2000.png | tail -1
# The sums in their own units (inputs 0..10, outputs 0..20), learnt by a scaled network.
{ echo "121 2 1"; for a in $(seq 0 10); do for b in $(seq 0 10); do echo "$a $b"; echo $((a + b)); done; done; } >"$work/raw.data"
run create 2 5 2 1 --seed 4 -o "$work/fresh.net"
run train-file "$work/fresh.net" "$work/raw.data" -o "$work/scaled.net" --scale --max-epochs 3000 --curve docs/scaled.png
run run "$work/scaled.net" 3 4
# A network grown from its inputs and outputs by cascade training.
run make-data "$work/sums.data"
run cascade "$work/sums.data" --seed 1 --desired-error 0.00001 -o "$work/grown.net" --curve docs/cascade.png
run table "$work/grown.net" | tail -1
# Ten training set-ups from one start.
run tune "$work/sums.data" --layers 2 5 2 1 --seed 1 --epochs 1000 --hidden-functions sigmoid,sigmoid_symmetric \
  --chart docs/tune.png -o "$work/best.net"
# A classifier from a table: trained on one part, stopped early by another, tested on the third.
awk 'BEGIN { print "x,y,zone"; for (i = 0; i < 20; i++) for (j = 0; j < 20; j++) { x = i / 19; y = j / 19;
  print x "," y "," (x + y < 0.7 ? "low" : x + y < 1.3 ? "middle" : "high") } }' >"$work/zones.csv"
run import "$work/zones.csv" --class zone -o "$work/zones.data" >/dev/null
run split "$work/zones.data" --fractions 0.7,0.15,0.15 --seed 1 -o "$work/train.data" "$work/valid.data" "$work/test.data" >/dev/null
run create 2 8 3 --seed 1 -o "$work/zones-fresh.net"
run train-file "$work/zones-fresh.net" "$work/train.data" -o "$work/zones.net" --max-epochs 60 --algorithm rprop
run test "$work/zones.net" "$work/test.data" --confusion docs/confusion.png | grep accuracy
# Its diagram: wide enough for the legend.
run draw "$work/zones.net" docs/diagram.png
run train-file "$work/zones-fresh.net" "$work/train.data" -o "$work/held.net" --algorithm rprop --max-epochs 5000 \
  --desired-error 0 --validate "$work/valid.data" --patience 10 --curve-every 20 --curve docs/held-out.png
run test "$work/held.net" "$work/test.data" | grep accuracy
