#!/usr/bin/env bash
# Builds and runs every test: once in the Release build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer. Fails if either run fails.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tovrim_install_packages "${tovrim_build_packages[@]}" "${tovrim_test_packages[@]}"
tovrim_make_locale

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRIM_SANITIZE=ON -DTOVRIM_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DTOVRIM_BUILD_BENCH=ON >/dev/null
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
