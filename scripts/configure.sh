#!/usr/bin/env bash
# The one configuration of build/, shared by run.sh and test.sh so that
# neither rebuilds what the other built. Every setting is named, so a folder
# configured otherwise before comes back to this one.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLAN_SANITIZE=OFF -DVEXLAN_TESTS=ON -DVEXLAN_BENCH=ON -DVEXLAN_FUZZ=OFF
