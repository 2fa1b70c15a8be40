#!/usr/bin/env bash
# Installs what is missing, builds and runs the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build-game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOL_TESTS=OFF
cmake --build build-game -j "$(nproc)" --target varnol
exec ./build-game/varnol -w
