#!/usr/bin/env bash
# The same game on every build: builds the game again with the other compiler
# (clang++ when the main build uses g++, g++ otherwise) at -O3 -march=native,
# where both would fuse multiply-adds if they were let, checks that the
# libraries that compute the game hold no fused multiply-add, plays every
# recorded game back through that build (each must give the digests it was
# recorded with), and compares the rules' own check with the main build's.
#   scripts/crossbuild.sh [build folder, default build-cross]
# Its own folder, pictures and sounds: nothing comes from another build, so it
# judges the other compiler's game from start to end.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-cross}

# The main build's compiler is CMake's choice: $CXX, else c++.
if "${CXX:-c++}" --version | grep -qi clang; then
  export CC=gcc CXX=g++
else
  export CC=clang CXX=clang++
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-march=native \
  -DVEXLAN_TESTS=OFF -DVEXLAN_BENCH=OFF >/dev/null
# Only the program and its generated files: the tests and tools are the main
# build's business.
cmake --build "$dir" -j "$(nproc)" --target vexlan

# Fused multiply-adds of x86-64 (vfmadd231ss, vfnmsub132pd, ...) and AArch64
# (fmadd, fnmsub, fmla, fmls). A processor without them leaves none to find,
# and the playback still judges the build.
fused=0
for lib in platform collide game; do
  n=$(objdump -d --no-show-raw-insn "$dir/libvexlan_$lib.a" |
    awk -F'\t' 'NF >= 2 { split($2, op, " "); if (op[1] ~ /^(v?fn?m(add|sub)|fml[as])/) n++ } END { print n + 0 }')
  echo "$CXX -O3 -march=native: $n fused multiply-adds in vexlan_$lib"
  fused=$((fused + n))
done
[ "$fused" -eq 0 ] || { echo "fused multiply-adds compiled into the game"; exit 1; }

bash tests/replay_cli.sh "$dir/game" tests/replays
echo "the recorded games play back as recorded when built by $CXX -O3 -march=native"

# The rules' own check, which two machines compare before they play one game
# together: both builds must give one digest.
main=build/game/vexlan
if [ -x "$main" ]; then
  ours=$(SDL_AUDIODRIVER=dummy "$main" --rules-digest)
  theirs=$(SDL_AUDIODRIVER=dummy "$dir/game/vexlan" --rules-digest)
  [ "$ours" = "$theirs" ] || { echo "the rules' check gives $ours here and $theirs by $CXX"; exit 1; }
  echo "the rules' check gives $ours in both builds"
fi
