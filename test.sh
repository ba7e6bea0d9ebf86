#!/usr/bin/env bash
# Builds and runs every test: once in the Release build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer. Fails if either run fails.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tovrim_install_packages "${tovrim_build_packages[@]}" "${tovrim_test_packages[@]}"
tovrim_make_locale
# npm comes with some builds of nodejs; Debian's is a package of its own.
command -v npm >/dev/null || tovrim_install_packages npm

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# ONNX Runtime's Node package for the ONNX tests (tests/onnx), from the npm registry into the build
# folder, once: about 300 MB, a minute. Its install script is left out: it only fetches GPU
# libraries, and the package carries the CPU runtime. Without it those tests are skipped.
onnxruntime=$PWD/build/onnxruntime-node
if [ ! -d "$onnxruntime/node_modules/onnxruntime-node" ]; then
  mkdir -p "$onnxruntime"
  npm install --prefix "$onnxruntime" --no-audit --no-fund --ignore-scripts --loglevel=error \
    onnxruntime-node@1.31.1 >/dev/null || echo "onnxruntime-node could not be installed: the ONNX tests are skipped" >&2
fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRIM_SANITIZE=ON -DTOVRIM_BUILD_BENCH=OFF \
  -DTOVRIM_ONNXRUNTIME_NODE="$onnxruntime/node_modules" >/dev/null
cmake --build build-asan -j "$jobs"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DTOVRIM_BUILD_BENCH=ON \
  -DTOVRIM_ONNXRUNTIME_NODE="$onnxruntime/node_modules" >/dev/null
cmake --build build -j "$jobs"

# Leaks are reported for the project's code; only system libraries' own are suppressed. The
# sanitizer build's tests include FileFuzz, a short fixed-seed round of tovrim-fuzz.
asan_status=0
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure || asan_status=$?
echo "Sanitizer build: $([ $asan_status -eq 0 ] && echo passed || echo FAILED)"

ctest --test-dir build -j "$jobs" --output-on-failure || exit $?
exit $asan_status
