#!/usr/bin/env bash
# Installs what is missing, builds a release build (the program and the simulated adaptor
# elm327_sim) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)"
exec build-release/bin/orvanetessold "$@"
