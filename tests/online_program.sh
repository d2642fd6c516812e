#!/usr/bin/env bash
# Two copies of the real program in two windows under Xvfb play online over
# loopback: a host and a partner meet and start one game with the delay the
# partner named; the partner's
# Escape takes it back to its title and the host is told, in one line;
# both quit on Escape. Then a partner whose graphics set differs is refused
# on both with one line naming it.
set -euo pipefail
game_dir=$1

work=$(mktemp -d)
xvfb_pid=""
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$*"
  for f in "$work"/*.err; do [ -f "$f" ] && { echo "== $f"; grep -v '^ALSA' "$f" || true; }; done
  exit 1
}

for side in host partner; do
  cp -r "$game_dir"/. "$work/$side"/
  rm -f "$work/$side/vexlan.cfg"
done

display=":$((500 + $$ % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
# Sound is not what this test looks at, and a sound server can hold a start.
export SDL_AUDIODRIVER=dummy
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A UDP port nobody holds now.
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')

# Waits (up to 30 s) for a line in a program's stderr.
wait_line() {
  local file=$1 line=$2
  for _ in $(seq 300); do grep -qF -- "$line" "$file" 2>/dev/null && return 0; sleep 0.1; done
  fail "no '$line' in $(basename "$file")"
}
# Starts a copy; its window id in $wid. A copy that could not reach the
# display (a fresh Xvfb under load can refuse a connection) ends at once
# with "cannot start SDL", and is started again.
start() {
  local side=$1
  shift
  local before tries
  for tries in 1 2 3; do
    before=$(xdotool search --onlyvisible --name '^Vexlan v1\.2$' 2>/dev/null || true)
    "$work/$side/vexlan" "$@" 2>>"$work/$side.err" &
    pids+=($!)
    pid=$!
    # Its window is the one that was not there before (and stays).
    wid=""
    for _ in $(seq 600); do
      kill -0 "$pid" 2>/dev/null || break
      for w in $(xdotool search --onlyvisible --name '^Vexlan v1\.2$' 2>/dev/null || true); do
        grep -qx "$w" <<<"$before" || wid=$w
      done
      if [ -n "$wid" ] && sleep 0.3 && xdotool getwindowgeometry "$wid" >/dev/null 2>&1; then
        # Side by side, never one over the other.
        if [ "$side" = partner ]; then xdotool windowmove "$wid" 640 0 2>/dev/null || true; fi
        return 0
      fi
      wid=""
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && break
  done
  fail "no window for the $side"
}
# Keys go to the window under the pointer and with the focus.
key() {
  xdotool mousemove --window "$1" 100 100 2>/dev/null || true
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" --delay 150 "${@:2}" 2>/dev/null || true
}
# Escape until the program ends (a notice, then the title), then its code.
quit() {
  local w=$1 p=$2
  for _ in $(seq 5); do
    kill -0 "$p" 2>/dev/null || break
    key "$w" Escape
    for _ in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
  kill -0 "$p" 2>/dev/null && fail "a copy did not quit on Escape"
  local status=0
  wait "$p" || status=$?
  [ "$status" -eq 0 ] || fail "a copy exited with $status"
}

# A host, and a partner joining it (with the partner's further options).
meet() {
  start host --host "$port"
  host_wid=$wid host_pid=$pid
  start partner --join "127.0.0.1:$port" "$@"
  partner_wid=$wid partner_pid=$pid
}

# The partner names an input delay: both play with it, and both say so.
meet --delay 2
wait_line "$work/host.err" "vexlan: online: playing as player 1, input delay 2 frames (named by the partner)"
wait_line "$work/partner.err" "vexlan: online: playing as player 2, input delay 2 frames (as you named it)"
# Both play; the partner flaps, then leaves.
key "$partner_wid" space space space
key "$partner_wid" Escape
wait_line "$work/host.err" "vexlan: online: the partner left"
quit "$partner_wid" "$partner_pid"
quit "$host_wid" "$host_pid"

# The partner switches its graphics set (F5 on the title) and quits, which
# keeps it; then it joins.
start partner
key "$wid" F5
quit "$wid" "$pid"
meet
wait_line "$work/host.err" "vexlan: online: the partner's game differs: graphics set 2 (this is set 1)"
wait_line "$work/partner.err" "vexlan: online: the partner's game differs: graphics set 1 (this is set 2)"
quit "$partner_wid" "$partner_pid"
quit "$host_wid" "$host_pid"
echo "two copies met with the partner's delay, played, parted and refused a different graphics set"
