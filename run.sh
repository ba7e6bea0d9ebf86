#!/usr/bin/env bash
# Builds Tovrim (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tovrim_install_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target Tovrim

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "Tovrim is a window program and no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Run it from a desktop session, or give it one, e.g.: xvfb-run ./run.sh" >&2
  exit 1
fi
exec ./build/app/Tovrim "$@"
