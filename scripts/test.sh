#!/usr/bin/env bash
# Builds the game and runs every test: once in an optimised build (with the
# real program under Xvfb), the recorded games through a build by the other
# compiler, and once under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

bash scripts/configure.sh
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The same game when built by the other compiler with -march=native.
bash scripts/crossbuild.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXLAN_SANITIZE=ON -DVEXLAN_BENCH=OFF
cmake --build build-asan -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
