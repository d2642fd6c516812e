#!/usr/bin/env bash
# Instructions per frame of each scene of bench/counts.cpp, under callgrind.
# Usage: bench/counts.sh [build folder] [frames]
set -euo pipefail
build=${1:-build}
frames=${2:-60}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for scene in logic drawn nocrt; do
  line=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$scene" \
    "$build/bench/counts" "$scene" "$frames" 2>/dev/null)
  total=$(awk '/^summary:/ {print $2}' "$out/$scene")
  riders=$(echo "$line" | sed -n 's/.*, \([0-9.]*\) riders.*/\1/p')
  awk -v s="$scene" -v t="$total" -v f="$frames" -v r="$riders" 'BEGIN {
    printf "%-6s %10.0f instructions a frame, %7.0f a rider present (%.1f riders)\n",
           s, t / f, t / f / r, r }'
done
