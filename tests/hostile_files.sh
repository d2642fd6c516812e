#!/usr/bin/env bash
# What a hostile file system puts where the game's files should be, met by
# the start-up: a pipe, a folder or a huge sparse file in the place of each
# kind of file read. The start-up never hangs; what is not a regular file is
# refused with one line naming it, a huge file of the player's choices is
# set aside with one line and its defaults are used, and the start-up stops
# (with a line saying so) only when a file it needs is refused.
set -uo pipefail
source=$1
fail() { echo "$*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One copy of the game folder; each case plays in a copy of that made of
# links, a file of which it replaces (never writes into).
mkdir "$work/pristine"
cp -r "$source"/{vexlan,ackfont.ttf,gfx,sfx,ogg,hiscore.dat,input.cfg,netboard.cfg,vexlan.cfg} \
  "$work/pristine/" || fail "cannot copy the game folder"

# kind   file                   the start-up
cases="
fifo     vexlan.cfg             goes-on
fifo     display.cfg            goes-on
fifo     input.cfg              goes-on
fifo     hiscore.dat            goes-on
fifo     gfx/hi0.png            goes-on
fifo     gamecontrollerdb.txt   goes-on
fifo     gfx/rider1.png         made-again
fifo     gfx/title.png          stops
fifo     sfx/egg.wav            stops
fifo     ogg/song1.ogg          stops
fifo     ackfont.ttf            stops
folder   vexlan.cfg             goes-on
folder   gfx/hi9.png            goes-on
folder   gfx/rider1p.png        stops
folder   ackfont.ttf            stops
huge     vexlan.cfg             set-aside
huge     input.cfg              set-aside
huge     display.cfg            set-aside
"
n=0
while read -r kind file outcome; do
  [ -n "$kind" ] || continue
  n=$((n + 1))
  what="$kind in place of $file"
  rm -rf "$work/game"
  cp -al "$work/pristine" "$work/game"
  rm -f "$work/game/$file"
  case $kind in
    fifo) mkfifo "$work/game/$file" ;;
    folder) mkdir "$work/game/$file" ;;
    huge) truncate -s 4G "$work/game/$file" ;;
  esac
  out=$(cd / && timeout 30 "$work/game/vexlan" --rules-digest 2>&1 >/dev/null)
  status=$?
  [ "$status" -ne 124 ] || fail "$what: the start-up hung"
  lines=$(grep -c . <<<"$out")
  refused="vexlan: $file is not a regular file: not read"
  case $outcome in
    goes-on | made-again)
      [ "$status" -eq 0 ] || fail "$what: the start-up stopped: $out"
      [ "$(head -n 1 <<<"$out")" = "$refused" ] || fail "$what: said $out"
      if [ "$outcome" = made-again ]; then
        [ "$lines" -eq 2 ] && grep -q "^vexlan: $file cannot be read: made again" <<<"$out" ||
          fail "$what: said $out"
        [ -f "$work/game/$file" ] || fail "$what: not made again"
      else
        [ "$lines" -eq 1 ] || fail "$what: said $out"
      fi
      ;;
    stops)
      [ "$status" -eq 1 ] || fail "$what: exit status $status: $out"
      [ "$lines" -eq 2 ] && [ "$(head -n 1 <<<"$out")" = "$refused" ] &&
        grep -q "^vexlan: cannot load $file" <<<"$out" || fail "$what: said $out"
      ! grep -q "made again in" <<<"$out" || fail "$what: said it was made again: $out"
      ;;
    set-aside)
      [ "$status" -eq 0 ] || fail "$what: the start-up stopped: $out"
      [ "$lines" -eq 1 ] && grep -q "^vexlan: $file is too large to be read .*: its defaults are used; it is kept as $file.damaged$" <<<"$out" ||
        fail "$what: said $out"
      [ ! -e "$work/game/$file" ] && [ "$(stat -c %s "$work/game/$file.damaged")" = 4294967296 ] ||
        fail "$what: not set aside whole"
      ;;
  esac
done <<<"$cases"
echo "$n hostile files met at start-up"
