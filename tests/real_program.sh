#!/usr/bin/env bash
# The real program in a real window under Xvfb: it must open its 588 x 448
# window with its caption, quit on Escape and leave a complete settings file.
set -euo pipefail
game_dir=$1
shots_dir=${2:-}

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$game_dir"/. "$work"/
rm -f "$work/vexlan.cfg"

display=":$((100 + $$ % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Started from another folder: the game finds its files beside itself.
cd /
"$work/vexlan" 2>"$work/stderr.txt" &
game_pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vexlan v1\.2$' | head -n 1)
[ -n "$wid" ] || { echo "no window captioned 'Vexlan v1.2'"; cat "$work/stderr.txt"; exit 1; }
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "588x448" ] || { echo "window is $geometry, not 588x448"; exit 1; }

sleep 1  # let the title screen show
if [ -n "$shots_dir" ] && command -v import >/dev/null; then
  mkdir -p "$shots_dir"
  import -window "$wid" "$shots_dir/title_window.png" || true
fi

xdotool windowfocus --sync "$wid" || true
xdotool keydown Escape
sleep 0.3
xdotool keyup Escape

for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not quit on Escape"; exit 1; fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "the game exited with $status"; cat "$work/stderr.txt"; exit 1; }
size=$(stat -c %s "$work/vexlan.cfg" 2>/dev/null || echo 0)
[ "$size" -eq 48 ] || { echo "vexlan.cfg is $size bytes, not 48"; exit 1; }
echo "real program: window 588x448 captioned 'Vexlan v1.2', quit on Escape, vexlan.cfg 48 bytes"
