#!/usr/bin/env bash
# Builds Tovrim and tovrim-cli (installing what is missing) and starts Tovrim.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tovrim_install_packages "${tovrim_build_packages[@]}"

# The tests and the benchmark need packages of their own; test.sh builds them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTOVRIM_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
echo "tovrim-cli is built: $PWD/build/cli/tovrim-cli (--help lists its commands)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "Tovrim is a window program and no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Run it from a desktop session, or give it one, e.g.: xvfb-run ./run.sh" >&2
  exit 1
fi
exec ./build/app/Tovrim "$@"
