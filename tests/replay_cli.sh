#!/usr/bin/env bash
# The program plays every recorded game back headless and says it matches;
# it refuses a damaged recording and a wrong command line with a non-zero
# exit and one line.
set -uo pipefail
game_dir=$1
replays=$2
fail() { echo "$*"; exit 1; }

for f in "$replays"/*.vxr; do
  out=$("$game_dir/vexlan" --replay "$f" --verify) || fail "$f: $out"
  case "$out" in *"plays back as recorded"*) echo "$out" ;; *) fail "$f: $out" ;; esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 100 "$replays/one_player.vxr" > "$work/cut.vxr"
out=$("$game_dir/vexlan" --replay "$work/cut.vxr" --verify) && fail "a cut recording played: $out"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "more than one line: $out"
"$game_dir/vexlan" --replay 2>/dev/null; [ $? -eq 2 ] || fail "a wrong command line was taken"
echo "a damaged recording and a wrong command line are refused"
