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
