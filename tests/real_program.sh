#!/usr/bin/env bash
# The real program in a real window under Xvfb: it opens its 588 x 448
# window with its caption; a one-player game starts from the title, plays,
# pauses and resumes under xdotool's keys; Escape quits and leaves a complete
# settings file; the session, recorded in the window, plays back headless
# exactly as it went; and a whole recorded game (paused once, lost to the
# riders) plays back in the window to its game over.
set -euo pipefail
game_dir=$1
replays=$(cd "$2" && pwd)
shots_dir=${3:-}

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt"; exit 1; }

cp -r "$game_dir"/. "$work"/
rm -f "$work/vexlan.cfg"

display=":$((100 + $$ % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Started from another folder: the game finds its files beside itself.
cd /
"$work/vexlan" --record "$work/game.vxr" 2>"$work/stderr.txt" &
game_pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vexlan v1\.2$' | head -n 1)
[ -n "$wid" ] || fail "no window captioned 'Vexlan v1.2'"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "588x448" ] || fail "window is $geometry, not 588x448"

shot() { xwd -silent -id "$wid" -out "$work/$1.xwd"; }
same() { cmp -s "$work/$1.xwd" "$work/$2.xwd"; }
key() { xdotool key --window "$wid" "$@"; }

sleep 1  # the title screen
shot title
xdotool windowfocus --sync "$wid" || true
key Return  # player 1's Start: a one-player game
sleep 4     # the wave's banner, then the first riders come in
shot wave1
same title wave1 && fail "the game did not start"
[ -n "$shots_dir" ] && mkdir -p "$shots_dir" && cp "$work/wave1.xwd" "$shots_dir/"
for _ in 1 2 3 4 5; do key space; sleep 0.2; done

key Return  # pause: the picture holds still
sleep 0.5
shot paused1
sleep 1
shot paused2
same paused1 paused2 || fail "the game moved while paused"
key Return  # and play on
sleep 1
shot resumed
same paused2 resumed && fail "the game did not resume"

xdotool keydown Escape
sleep 0.3
xdotool keyup Escape

for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not quit on Escape"; fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"
size=$(stat -c %s "$work/vexlan.cfg" 2>/dev/null || echo 0)
[ "$size" -eq 48 ] || fail "vexlan.cfg is $size bytes, not 48"

replay=$("$work/vexlan" --replay "$work/game.vxr" --verify) || fail "$replay"
case "$replay" in
  *"plays back as recorded"*) ;;
  *) fail "the session recorded in the window: $replay" ;;
esac

# A whole game in the window: the recorded one-player game, played back.
whole=$(timeout 180 "$work/vexlan" --replay "$replays/one_player.vxr" 2>>"$work/stderr.txt") ||
  fail "the recorded game in the window: $whole"
case "$whole" in
  *"plays back as recorded"*"1 game over"*) ;;
  *) fail "the recorded game in the window: $whole" ;;
esac
echo "real program: window 588x448 captioned 'Vexlan v1.2'; a game started, paused and resumed;" \
  "quit on Escape, vexlan.cfg 48 bytes; recorded in the window, ${replay#*vxr }; and in the" \
  "window the recorded game ${whole#*vxr }"
