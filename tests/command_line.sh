#!/usr/bin/env bash
# The command line: --help and --version answer and end, and every wrong
# command line is refused with exit code 2 and one line on stderr, before
# anything starts; a display that cannot be opened is said so, by its name.
set -uo pipefail
game=$1/vexlan
fail() { echo "$*"; exit 1; }

help=$("$game" --help) || fail "--help failed"
for option in --window --fullscreen --scale --record --replay --verify --host --join --delay --version --help; do
  grep -q -- "$option" <<<"$help" || fail "--help does not mention $option"
done
[ "$("$game" --version)" = "vexlan @PROJECT_VERSION@" ] || fail "--version: $("$game" --version)"

refused() {
  local out status
  out=$("$game" "$@" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 2 ] || fail "'$*' exited with $status, not 2"
  [ "$(wc -l <<<"$out")" -eq 1 ] || fail "'$*' said more than one line: $out"
  grep -q "^vexlan: " <<<"$out" || fail "'$*' said: $out"
}
refused --frobnicate
refused -x
refused --scale
refused --scale 0
refused --scale 9
refused --scale 2x
refused --scale ""
refused --window --fullscreen
refused --record
refused --replay
refused --verify
refused --record a.vxr --replay b.vxr
refused --replay a.vxr --replay b.vxr
refused --join
refused --join host:0
refused --join host:70000
refused --join :26261
refused --host 0
refused --host 26261 --join host
refused --host --delay 5
refused --delay 2
refused --host --record a.vxr
# A display that cannot be opened is named.
out=$(SDL_VIDEODRIVER=x11 DISPLAY=:4242 "$game" 2>&1 >/dev/null) && fail "started without a display"
[ "$(wc -l <<<"$out")" -eq 1 ] && grep -q "^vexlan: cannot open the display :4242" <<<"$out" ||
  fail "without a display it said: $out"

echo "--help, --version and $(grep -c '^refused ' "$0") wrong command lines answered"
