#!/usr/bin/env bash
# Flags passed in at configuration cannot make a build compute another game:
# contraction stays off for every file whatever -ffp-contract they ask for,
# and fast-math flags, in the common or a per-configuration variable, are
# refused with one line that names the flag.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
configure() {
  cmake -S "$source_dir" -B "$work/build" -G Ninja -DVEXLAN_TESTS=OFF -DVEXLAN_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Release "$@" 2>&1
}

configure "-DCMAKE_CXX_FLAGS=-O2 -ffp-contract=fast" "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -ffp-contract=on" \
  >/dev/null || fail "a build with -ffp-contract flags passed in did not configure"
# The last -ffp-contract on a command line is the one in force.
python3 - "$work/build/compile_commands.json" <<'EOF'
import json, re, sys
commands = json.load(open(sys.argv[1]))
assert commands, "no compile commands"
for c in commands:
    last = re.findall(r"-ffp-contract=\S+", c["command"])[-1:]
    if last != ["-ffp-contract=off"]:
        sys.exit(f"{c['file']} is compiled with {last or 'no -ffp-contract'} last")
print(f"{len(commands)} files compiled with -ffp-contract=off last")
EOF

cases=("CMAKE_CXX_FLAGS=-O2 -ffast-math|-ffast-math"
       "CMAKE_CXX_FLAGS_RELEASE=-Ofast -g|-Ofast"
       "CMAKE_CXX_FLAGS_DEBUG=-g -funsafe-math-optimizations|-funsafe-math-optimizations")
for c in "${cases[@]}"; do
  setting=${c%|*} flag=${c#*|}
  # Every variable set each time, so none keeps a bad value from the case before.
  out=$(configure "-DCMAKE_CXX_FLAGS=" "-DCMAKE_CXX_FLAGS_RELEASE=-O3" "-DCMAKE_CXX_FLAGS_DEBUG=-g" \
    "-D$setting") && fail "configured with $setting"
  said=$(grep -- "different game" <<<"$out") || fail "$setting refused without saying why: $out"
  [ "$(wc -l <<<"$said")" -eq 1 ] || fail "$setting refused in more than one line: $said"
  case "$said" in *"$flag in ${setting%%=*} "*) echo "refused:$said" ;; *) fail "$setting: $said" ;; esac
done
