#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer; in between
# each fuzz target runs for a short while (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOL_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
./tools/fuzz.sh "${VARNOL_FUZZ_SECONDS:-20}"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNOL_WERROR=ON -DVARNOL_SANITIZE=ON
cmake --build build-asan -j "$jobs"
# The leak check skips what the system's OpenGL driver keeps for itself.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
