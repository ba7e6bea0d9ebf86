#!/usr/bin/env bash
# Makes docs/tovrim.png, the README's picture: the window after one press of 学習 and the
# addition 3 + 4, drawn by the program itself on the offscreen platform, from a seeded start.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tovrim_install_packages "${tovrim_build_packages[@]}" "${tovrim_test_packages[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target Screenshot
./build/docs/Screenshot docs/tovrim.png
