#!/usr/bin/env bash
# Builds the game and starts it from its game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXLAN_TESTS=OFF -DVEXLAN_BENCH=OFF >/dev/null
cmake --build build --target vexlan
exec build/game/vexlan
