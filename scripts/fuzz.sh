#!/usr/bin/env bash
# Fuzzes readers of outside data with libFuzzer, under AddressSanitizer and
# UBSan, for a number of minutes each (default 10):
#   scripts/fuzz.sh <target>|all [minutes]
# Targets: settings bindings hiscore board replay png sound.
# A run starts from the target's corpus in fuzz/corpus/<target> and keeps the
# inputs it finds new in build-fuzz/corpus/<target>. An input that breaks the
# game lands in build-fuzz/findings/<target>/: fix the fault, then add the
# input to fuzz/corpus/<target> so the tests hold the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
# Absolute paths: the targets work in a scratch folder of their own.
root=$PWD
all=(settings bindings hiscore board replay png sound)
[ $# -ge 1 ] || { echo "usage: scripts/fuzz.sh <${all[*]// /|}|all> [minutes]" >&2; exit 2; }
targets=("$1")
[ "$1" = all ] && targets=("${all[@]}")
minutes=${2:-10}
for t in "${targets[@]}"; do
  [ -d "fuzz/corpus/$t" ] || { echo "no fuzz target '$t'" >&2; exit 2; }
done

if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang
  else
    echo "libFuzzer comes with clang: install the clang package" >&2
    exit 1
  fi
fi
bash scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLAN_FUZZ=ON -DVEXLAN_SANITIZE=ON -DVEXLAN_TESTS=OFF -DVEXLAN_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

status=0
for t in "${targets[@]}"; do
  corpus=$root/build-fuzz/corpus/$t findings=$root/build-fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  seeds=("$root/fuzz/corpus/$t")
  [ "$t" = replay ] && seeds+=("$root/tests/replays")
  log=build-fuzz/$t.log
  echo "fuzzing $t for $minutes min (log: $log)"
  SDL_AUDIODRIVER=dummy "$root/build-fuzz/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" \
    -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || status=1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  found=$(find "$findings" -type f | wc -l)
  echo "$t: ${runs:-?} executions, $found findings"
done
exit $status
