#!/usr/bin/env bash
# The real program in a real window under Xvfb: it opens its 588 x 448
# window with its caption; F1 saves the play area as the window and the full
# screen show it; a one-player game starts from the title, plays,
# pauses and resumes under xdotool's keys; Escape quits and leaves a complete
# settings file; the session, recorded in the window, plays back headless
# exactly as it went; options and rider colours changed in the menus are
# kept by the next start; the board served from loopback shows, and a name
# entered after a lost game goes up through a stand-in uploader; and a whole
# recorded game (paused once, lost to the
# riders, a name entered into the score table) plays back in the window;
# --scale (held to what fits the desktop) and --fullscreen change one run
# and leave the saved setting.
set -euo pipefail
game_dir=$1
replays=$(cd "$2" && pwd)
shots_dir=${3:-}
shots_py=$(cd "$(dirname "$0")" && pwd)/support/shots.py

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
server_pid=""
load_pids=()
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt"; exit 1; }

cp -r "$game_dir"/. "$work"/
rm -f "$work/vexlan.cfg"

# Every start has a sound device, whatever the machine, so no line of news
# about a missing one covers the title (one start below has none on purpose).
export SDL_AUDIODRIVER=dummy

display=":$((100 + $$ % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Every core kept busy while the game starts, plays and quits: nothing
# below may lean on the machine being quick.
load_pids=()
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  load_pids+=($!)
done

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
# Keys a frame or more apart: two presses of one key within a frame count as none.
key() { xdotool key --window "$wid" --delay 120 "$@"; }
keep() { [ -n "$shots_dir" ] && mkdir -p "$shots_dir" && cp "$work/$1.xwd" "$shots_dir/" || true; }
# Takes shot $1 until it differs from shot $2 (or, with "same", equals it).
until_shot() {
  local name=$1 other=$2 want=${3:-differs}
  for _ in $(seq 100); do
    shot "$name"
    if same "$name" "$other"; then [ "$want" = same ] && return 0; else [ "$want" = differs ] && return 0; fi
    sleep 0.1
  done
  fail "shot $name never $want from $other"
}
wait_file() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 never appeared"
}
# Takes shot $2, for up to $3 tries, until its pixels ($4, $5) ... are all
# lit (not black) or all bright ($1).
until_lit() {
  local how=$1 name=$2 tries=$3
  shift 3
  for _ in $(seq "$tries"); do
    shot "$name"
    python3 "$shots_py" "$how" "$work/$name.xwd" "$@" && return 0
    sleep 0.2
  done
  fail "shot $name never lit at $*"
}
# Takes shot $1 until two in a row, a moment apart, are the same.
settle() {
  for _ in $(seq 100); do
    shot "$1"
    sleep 0.2
    shot "$1_next"
    same "$1" "$1_next" && return 0
  done
  fail "shot $1 never held still"
}
start_game() {
  "$work/vexlan" "$@" 2>>"$work/stderr.txt" &
  game_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vexlan v1\.2$' | head -n 1)
  [ -n "$wid" ] || fail "no window captioned 'Vexlan v1.2'"
  xdotool windowfocus --sync "$wid" || true
}
# Waits until the window's size is (is) or is not (not) $2.
until_geometry() {
  local geometry=""
  for _ in $(seq 100); do
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
    if [ "$geometry" = "$2" ]; then [ "$1" = is ] && return 0; else [ "$1" = not ] && return 0; fi
    sleep 0.1
  done
  fail "the window stayed $geometry ($1 $2 wanted)"
}
quit_game() {
  xdotool keydown Escape
  sleep 0.3
  xdotool keyup Escape
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not quit on Escape"; fi
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game exited with $status"
}

# The title is showing once its dark sky fills the corner (the loading
# screen is black there) and the picture holds still.
for _ in $(seq 200); do
  shot title
  if python3 "$shots_py" lit "$work/title.xwd" 10 10; then
    sleep 0.2
    shot title_again
    same title title_again && break
  fi
  sleep 0.1
done
same title title_again || fail "the title never showed"
keep title
# F1 saves the play area as it shows.
key F1
wait_file "$work/snaps/snap_1.png"
[ "$(python3 "$shots_py" size "$work/snaps/snap_1.png")" = 588x448 ] || fail "snap_1.png is not 588x448"
python3 "$shots_py" same "$work/snaps/snap_1.png" "$work/title.xwd" ||
  fail "snap_1.png is not what the window shows"
xdotool windowfocus --sync "$wid" || true
key Return  # player 1's Start: a one-player game
until_shot wave1 title
sleep 3  # the wave's banner, then the first riders come in, for the look
shot wave1
[ -n "$shots_dir" ] && mkdir -p "$shots_dir" && cp "$work/wave1.xwd" "$shots_dir/"
for _ in 1 2 3 4 5; do key space; sleep 0.2; done

key Return  # pause: the picture holds still
for _ in $(seq 60); do
  shot paused1
  sleep 0.5
  shot paused2
  same paused1 paused2 && break
done
same paused1 paused2 || fail "the game never held still: no pause"
key Return  # and play on
until_shot resumed paused2

quit_game
for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
load_pids=()
size=$(stat -c %s "$work/vexlan.cfg" 2>/dev/null || echo 0)
[ "$size" -eq 48 ] || fail "vexlan.cfg is $size bytes, not 48"

replay=$("$work/vexlan" --replay "$work/game.vxr" --verify) || fail "$replay"
case "$replay" in
  *"plays back as recorded"*) ;;
  *) fail "the session recorded in the window: $replay" ;;
esac

# The options: the sound one step up, the CRT overlay one step up; then
# player 1's rider colours: a colour for each of the three parts, saved.
cp "$work/gfx/rider1.png" "$work/rider1_before.png"
start_game
until_shot menu title same
keep menu
key Down Down Down Down Down Return
until_shot options menu
key Return Down Down Down Down Return
until_shot options_changed options
keep options_changed
key Down Down Down Down Return
until_shot colours options_changed
keep colours
key Right Right Return Right Right Right Right Return Return
sleep 0.5
shot colours_chosen
keep colours_chosen
key Return  # Save: back on the main menu
until_shot menu_again colours_chosen
quit_game
cfg=$(od -An -tu4 -w48 "$work/vexlan.cfg" | tr -s ' ')
set -- $cfg
[ "$1" -eq 9 ] && [ "$4" -eq 2 ] || fail "vexlan.cfg holds '$cfg': the sound 9 and the CRT 2 were not kept"
cmp -s "$work/gfx/rider1.png" "$work/rider1_before.png" && fail "the rider colours were not saved"

# The next start shows them as they were left.
start_game
until_shot menu2 menu_again same
key Down Down Down Down Down Return Down Down Down Down
until_shot options_again options_changed same
key Down Down Down Down Return
until_shot colours_again options_again
keep colours_again
quit_game

# F1 in full screen saves the same play area as in the window; the option
# switches at once and the next start opens as it was left.
start_game
until_shot menu3 menu_again same
key F1
wait_file "$work/snaps/snap_2.png"
key Down Down Down Down Down Return Down Down Down Down Down Return Down Down Down Down Return
quit_game
start_game
until_lit lit lit_full 200 58 42  # the title's sky (the loading screen is black)
settle full
key F1
wait_file "$work/snaps/snap_3.png"
keep full
# Through OpenGL a few glyph edges fall differently at the full screen's offset:
# at most 1% of the pixels may differ.
python3 "$shots_py" same-png "$work/snaps/snap_2.png" "$work/snaps/snap_3.png" 2634 ||
  fail "the full screen's snap_3.png is not the window's snap_2.png"
# Back to the window, at once: the title shows as it did in the window.
key Down Down Down Down Down Return Down Down Down Down Down Return
until_geometry is 588x448
key Down Down Down Down Return
until_shot full_back menu_again same
quit_game

# The command line's say over one run: a window twice the size, held to
# what fits the 1024 x 768 desktop with one line saying so, then the full
# screen; the saved setting (a window) stays.
saved=$(od -An -tu4 -w48 "$work/vexlan.cfg")
: >"$work/stderr.txt"
start_game --scale 2
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "588x448" ] || fail "--scale 2 on a 1024 x 768 desktop made a window of $geometry"
position=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p')
[ "$position" = "218,160" ] || fail "the window is at $position, not centred at 218,160"
until_lit lit scaled 200 58 42
quit_game
[ "$(grep -c 'scale 2 does not fit the 1024 x 768 desktop' "$work/stderr.txt")" = 1 ] ||
  fail "no one line said --scale 2 was reduced"
start_game --fullscreen
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
# (Without a window manager the full screen's window keeps the game's 640 x 480.)
[ "$geometry" != "588x448" ] || fail "--fullscreen opened the 588x448 window"
quit_game
[ "$(od -An -tu4 -w48 "$work/vexlan.cfg")" = "$saved" ] || fail "the command line changed vexlan.cfg"

# Asked for OpenGL (what a machine with a GPU draws with), the window shows
# the title our own rasteriser drew for snap_2.png, but for a few glyph edges.
VEXLAN_RENDERER=opengl start_game
until_lit lit gl_lit 200 10 10
settle gl_title
key F1
wait_file "$work/snaps/snap_4.png"
python3 "$shots_py" same "$work/snaps/snap_4.png" "$work/gl_title.xwd" ||
  fail "through OpenGL, snap_4.png is not what the window shows"
python3 "$shots_py" same-png "$work/snaps/snap_2.png" "$work/snaps/snap_4.png" 2634 ||
  fail "OpenGL's title is not our rasteriser's"
quit_game

# The board served from loopback, and a score sent to it: against a table
# any score beats, a game is lost with the stick held left (the rider walks
# into the lava), and the name goes up through a stand-in uploader.
mkdir -p "$work/board/vexlan"
printf 'VEXLAN-BOARD-1\r\n5000 ALPHA \r\n40 BETA  \r\n' >"$work/board/vexlan/netscore.dat"
python3 "$shots_py" serve "$work/board" "$work/port" &
server_pid=$!
wait_file "$work/port"
printf 'host = 127.0.0.1:%s\r\nupload = cp netscore.dat uploaded.dat\r\n' "$(cat "$work/port")" \
  >"$work/netboard.cfg"
for _ in $(seq 10); do printf 'LOSER \377\377\377\377'; done >"$work/hiscore.dat"
start_game
until_shot menu5 menu_again same
key Down Down Down Down Return
until_shot table menu5
keep table
key BackSpace
until_shot board table
keep board
key Return Return
until_shot play board
xdotool keydown Left
# The end of the game: name entry's border lights all four sides at once
# (in play the sky shows there, dark even under the CRT lines).
until_lit bright entry 1500 2 100 585 200 300 2 300 445
xdotool keyup Left
keep entry
key Down Down Down Right Right Right Right Right Down Return
wait_file "$work/uploaded.dat"
grep -q ' VEXLAN' "$work/uploaded.dat" || fail "the upload holds no VEXLAN line"
[ -e "$work/netscore.dat" ] && fail "netscore.dat was left behind"
until_shot entered entry
keep entered
key Return  # the table, and on to the title: the game goes on
until_shot menu6 entered
quit_game
kill "$server_pid" 2>/dev/null || true
server_pid=""

# A whole game in the window: the recorded one-player game, played back,
# with a look at it every two seconds.
start_game --replay "$replays/one_player.vxr" >"$work/whole.txt"
shots=0
for _ in $(seq 90); do
  kill -0 "$game_pid" 2>/dev/null || break
  shot "replay_$shots" 2>/dev/null && [ -n "$shots_dir" ] && keep "replay_$shots"
  shots=$((shots + 1))
  sleep 2
done
kill -0 "$game_pid" 2>/dev/null && fail "the recorded game in the window ran past three minutes"
status=0
wait "$game_pid" || status=$?
game_pid=""
whole=$(cat "$work/whole.txt")
[ "$status" -eq 0 ] || fail "the recorded game in the window: $whole"
case "$whole" in
  *"plays back as recorded"*"1 game over"*) ;;
  *) fail "the recorded game in the window: $whole" ;;
esac
# ---- Display: Alt+Enter and a resized window ----------------------------------------
# Alt+Enter switches to the full screen and back (its Enter starts no game),
# and the saved setting follows; a window resized by hand shows the picture
# whole at once in black borders. (Without a window manager, as under Xvfb
# here, the X window keeps its size in the full screen: the picture tells.)
display_setting() { od -An -tu4 -j16 -N4 "$work/vexlan.cfg" | tr -d ' '; }
start_game
until_shot disp_window menu_again same
key alt+Return
until_shot disp_full disp_window
keep disp_full
key alt+Return
until_shot disp_back disp_window same
key alt+Return
until_shot disp_full_again disp_window
quit_game
[ "$(display_setting)" = 1 ] || fail "Alt+Enter's full screen was not saved"
start_game
until_lit lit disp_full_start 200 58 42
key alt+Return
until_shot disp_window_again disp_window same
quit_game
[ "$(display_setting)" = 0 ] || fail "Alt+Enter's window was not saved"
# Resized to 900 x 600: the 588 x 448 picture once, at (156, 76).
start_game
until_shot disp_resize_from disp_window same
xdotool windowsize "$wid" 900 600
until_geometry is 900x600
until_lit black disp_resized 100 2 2 150 300 800 300 450 40 450 560
until_lit lit disp_resized 100 166 86 214 118
keep disp_resized
quit_game

# ---- The pause menu and the controls screen ----
# Paused, the game shows its menu over the held picture and the menu moves
# while the game holds still; Quit to title brings back the title as it was.
# Player 1's Flap is moved to G on the controls screen; after a restart G
# flaps in a game and Space no longer does.
cp "$work/input.cfg" "$work/input_before.cfg"
start_game
until_lit lit pm_title 200 10 10
settle pm_title
key Return
until_shot pm_play pm_title
key Return
settle pm_paused
keep pm_paused
python3 "$shots_py" bright "$work/pm_paused.xwd" 150 200 437 250 ||
  fail "paused: no menu box in the middle of the play area"
key Down
until_shot pm_down pm_paused
key Up
until_shot pm_up pm_paused same
key Down Down space  # Quit to title
until_shot pm_title_again pm_title same
key Down Down Down Down Down Return  # Options
until_shot pm_options pm_title_again
key Down Down Down Down Down Down Down Return  # Controls
until_shot pm_controls pm_options
keep pm_controls
key Down Down Down Down Return g  # player 1's Flap, then G
flap_line() { sed -n 5p "$work/input.cfg" | tr -d '\r'; }
for _ in $(seq 100); do [ "$(flap_line)" = K71 ] && break; sleep 0.1; done
[ "$(flap_line)" = K71 ] || fail "input.cfg: player 1's Flap is $(flap_line), not G (K71)"
shot pm_bound
keep pm_bound
quit_game

# Player 1's rider where it stands after coming in, as a line of text: the
# box around its pad, and how many of the box's pixels are bright.
pad_box() {
  python3 -c 'import hashlib, sys; sys.path.insert(0, sys.argv[1]); import shots
_, _, rows = shots.read_xwd(sys.argv[2]); box = [r[170:240] for r in rows[300:372]]
print(sum(max(p) >= 96 for r in box for p in r), hashlib.md5(str(box).encode()).hexdigest())' \
    "$(dirname "$shots_py")" "$work/$1.xwd"
}
start_game
until_lit lit pm_title2 200 10 10
settle pm_title2
key Return
standing=""
for _ in $(seq 100); do
  shot pm_a
  sleep 0.3
  shot pm_b
  a=$(pad_box pm_a)
  if [ "$a" = "$(pad_box pm_b)" ] && [ "${a%% *}" -gt 200 ]; then standing=$a; break; fi
done
[ -n "$standing" ] || fail "player 1's rider never stood on its pad"
key space Return  # the old Flap, then a pause to look
settle pm_space
[ "$(pad_box pm_space)" = "$standing" ] || fail "Space still flaps player 1's rider"
key Return g Return  # on, G, and a pause again
settle pm_g
[ "$(pad_box pm_g)" != "$standing" ] || fail "G does not flap player 1's rider"
quit_game
cp "$work/input_before.cfg" "$work/input.cfg"
echo "real program: the pause menu showed and moved over the held game, Quit to title" \
  "brought the title back; player 1's Flap moved to G on the controls screen flapped" \
  "after a restart"

# Escape stops a playback in the window: the program ends at once, saying
# where it stopped.
start_game --replay "$replays/one_player.vxr" >"$work/stopped.txt"
until_lit lit playback 200 10 10
quit_game
grep -q "stopped at frame" "$work/stopped.txt" || fail "Escape in a playback: $(cat "$work/stopped.txt")"

# Without a sound device: the game's own line on stderr, none of the sound
# library's.
lines=$(wc -l <"$work/stderr.txt")
SDL_AUDIODRIVER=alsa AUDIODEV=vexlan-no-such-device start_game
quit_game
unheard=$(tail -n +$((lines + 1)) "$work/stderr.txt")
grep -q "^vexlan: no sound device" <<<"$unheard" || fail "no line said the sound device was missing"
[ "$(wc -l <<<"$unheard")" = 1 ] || fail "more than one line on a missing sound device: $unheard"

echo "real program: window 588x448 captioned 'Vexlan v1.2'; F1 saved what the window and the" \
  "full screen showed; a game started, paused and resumed; quit on Escape, vexlan.cfg 48 bytes;" \
  "options and rider colours kept by the next start; --scale 2 held to the desktop and --fullscreen for one run; the board served from loopback shown, a" \
  "lost game's name uploaded through a stand-in uploader;" \
  "recorded in the window, ${replay#*vxr }; and in the" \
  "window the recorded game ${whole#*vxr }; Escape stopped a playback; a missing sound" \
  "device said so in one line"
