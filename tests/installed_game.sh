#!/usr/bin/env bash
# The installed game: `cmake --install` into a prefix nobody may write to;
# the program finds its files there from anywhere, seeds the player's folder
# ($XDG_DATA_HOME/vexlan) on its first start and writes only there; a picture
# the player has a copy of is read from that copy; without a folder of the
# player's it still runs; the desktop's files pass their validators; and in a
# window under Xvfb (unless the third argument is "nowindow") the desktop
# file's Exec line starts it and Escape saves the settings into the player's
# folder; installed where the player may write, F1 saves into snaps/ there.
set -uo pipefail
build=$1
replay=$2/egg_wave.vxr
window=${3:-window}
fail() { echo "$*"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
cp "$replay" "$work/game.vxr"
mkdir -p "$work/home"

# Root may write anywhere: the game then runs as nobody.
as_player=()
if [ "$(id -u)" = 0 ]; then
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534:65534 "$work/home"
  chmod -R a+rX "$work"
else
  chmod -R a-w "$prefix"
fi
play() {
  (cd / && "${as_player[@]}" env HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    SDL_AUDIODRIVER=dummy "$@")
}
touch "$work/before"

out=$(play "$prefix/bin/vexlan" --replay "$work/game.vxr" --verify 2>&1) || fail "installed: $out"
player=$work/home/data/vexlan
for f in input.cfg netboard.cfg hiscore.dat gfx/hi0.png gfx/hi9.png gfx/jpn/hi0.png gfx/jpn/hi9.png; do
  [ -f "$player/$f" ] || fail "the player's folder has no $f"
done
[ -d "$player/snaps" ] || fail "the player's folder has no snaps/"
[ -z "$(find "$prefix" -newer "$work/before")" ] || fail "the game wrote into its install prefix"

# The player's copy of a picture is the one read.
echo "not a picture" >"$player/gfx/font.png"
out=$(play "$prefix/bin/vexlan" --replay "$work/game.vxr" --verify 2>&1) &&
  fail "a broken picture in the player's folder was not read: $out"
grep -q "gfx/font.png" <<<"$out" || fail "the broken picture went unnamed: $out"
rm "$player/gfx/font.png"

# No folder can be made for the player's files: one line, and the game runs.
out=$(cd / && "${as_player[@]}" env HOME=/nonexistent XDG_DATA_HOME=/dev/null/data \
  SDL_AUDIODRIVER=dummy "$prefix/bin/vexlan" --replay "$work/game.vxr" --verify 2>&1) ||
  fail "without a folder of the player's: $out"
grep -q "no folder for your files" <<<"$out" || fail "without a folder of the player's: $out"

validated="none"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
  validated="desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml)"
  validated="$validated appstreamcli"
fi
for size in 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/org.example.vexlan.png" ] ||
    fail "no $size px icon"
done

if [ "$window" = window ] && command -v Xvfb >/dev/null; then
  display=":$((500 + $$ % 400))"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  quit_game() {
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the installed game did not quit on Escape"
    wait "$game_pid" || fail "the installed game exited with $?"
    game_pid=""
  }
  exec_line=$(sed -n 's/^Exec=//p' "$prefix"/share/applications/*.desktop)
  (cd / && "${as_player[@]}" env HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    PATH="$prefix/bin:$PATH" DISPLAY="$display" SDL_AUDIODRIVER=dummy $exec_line) &
  game_pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vexlan v1\.2$' | head -n 1)
  [ -n "$wid" ] || fail "the desktop file's Exec line ($exec_line) opened no window"
  quit_game
  [ "$(stat -c %s "$player/vexlan.cfg" 2>/dev/null)" = 48 ] ||
    fail "the settings were not saved in the player's folder"

  # Installed where the player may write, the game keeps its files beside
  # its own, and F1 makes snaps/ there.
  open=$work/open
  cmake --install "$build" --prefix "$open" >/dev/null || fail "cmake --install failed"
  [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$open"
  (cd / && "${as_player[@]}" env HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$open/bin/vexlan") &
  game_pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vexlan v1\.2$' | head -n 1)
  [ -n "$wid" ] || fail "the copy in a prefix the player may write to opened no window"
  xdotool key F1
  snap=$open/share/vexlan/snaps/snap_1.png
  for _ in $(seq 100); do [ -s "$snap" ] && break; sleep 0.1; done
  [ -s "$snap" ] || fail "F1 in a writable installed copy saved no snaps/snap_1.png"
  quit_game
fi
echo "installed: the game ran from its prefix and kept the player's files in" \
  "\$XDG_DATA_HOME/vexlan; validators: $validated"
