#!/usr/bin/env bash
# Builds the game and starts it from its game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/configure.sh >/dev/null
cmake --build build --target vexlan
exec build/game/vexlan
