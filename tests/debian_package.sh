#!/usr/bin/env bash
# The Debian package as a player meets it: named vexlan_<version>_<arch>.deb,
# its libraries read from the program, no error from lintian; `dpkg -i`
# installs it, the program is on a player's PATH (and the desktop file's), it
# plays a recorded game back headless as a user who is not root, keeping the
# player's files in ~/.local/share/vexlan; and `dpkg -r` takes away every file
# and folder it brought, leaving the player's.
#
# debian_package.sh BUILD_FOLDER|PACKAGE.deb REPLAYS_FOLDER
# A build folder is packed by CPack into a scratch folder first. Installing
# needs root: as anyone else the check stops after lintian (exit 77, skipped).
set -euo pipefail
source=$1
replay=$2/egg_wave.vxr
fail() {
  echo "debian package: $*" >&2
  exit 1
}

work=$(mktemp -d)
chmod 755 "$work" # the player reaches the recording and their home through it
# dpkg does not wait for another dpkg (an apt-get elsewhere on the machine):
# try again while its lock is held, for up to two minutes.
dpkg_waiting() {
  local deadline=$((SECONDS + 120))
  until dpkg "$@" >"$work/dpkg.out" 2>&1; do
    if ! grep -q "lock" "$work/dpkg.out" || [ $SECONDS -ge $deadline ]; then
      cat "$work/dpkg.out" >&2
      return 1
    fi
    sleep 0.5
  done
}
known_to_dpkg() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}' vexlan 2>/dev/null || true)
  [ -n "$status" ] && [ "$status" != not-installed ]
}
locked=""
cleanup() {
  # Whatever failed, the machine is left without the package (once the lock
  # is ours: before, the package may be another check's).
  if [ -n "$locked" ] && known_to_dpkg; then
    dpkg_waiting --purge vexlan || echo "debian package: could not remove vexlan" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -d "$source" ]; then
  cpack --config "$source/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
  deb=$(echo "$work"/pkg/*.deb)
else
  deb=$source
fi
[ -f "$deb" ] || fail "no package: $deb"
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "vexlan_${version}_$arch.deb" ] ||
  fail "$(basename "$deb") is not named vexlan_${version}_$arch.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2 libpng libvorbisfile libfreetype; do
  grep -Eq "(^|, )${lib}[-0-9.a-z]*( |,|$)" <<<"$depends" || fail "Depends has no $lib: $depends"
done

lintian --fail-on error "$deb" >"$work/lintian.out" 2>&1 || fail "lintian: $(cat "$work/lintian.out")"
warnings=$(grep -c "^W: " "$work/lintian.out" || true)
if [ "$(id -u)" != 0 ]; then
  echo "debian package: lintian found no error; installing it needs root: skipped"
  exit 77
fi

# One check of the package at a time on this machine: they share dpkg's
# database and the package's name.
exec 9>/tmp/vexlan-debian-package.lock
flock -w 300 9 || fail "another check of the package kept the machine for 5 minutes"
locked=yes
if known_to_dpkg; then
  echo "debian package: removing the vexlan package already installed here"
  dpkg_waiting --purge vexlan || fail "could not remove the vexlan package already installed"
fi

# What the package brings that is not on the machine yet must all go again.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\.||; s|/$||' | grep .)
brought=()
for p in "${paths[@]}"; do
  [ -e "$p" ] || [ -L "$p" ] || brought+=("$p")
done

started=$SECONDS
dpkg_waiting -i "$deb" || fail "dpkg -i failed"
for p in /usr/games/vexlan /usr/share/vexlan/gfx/font.png /usr/share/vexlan/ackfont.ttf \
  /usr/share/applications/org.example.vexlan.desktop \
  /usr/share/icons/hicolor/256x256/apps/org.example.vexlan.png \
  /usr/share/metainfo/org.example.vexlan.metainfo.xml \
  /usr/share/doc/vexlan/copyright /usr/share/doc/vexlan/changelog.gz \
  /usr/share/man/man6/vexlan.6.gz; do
  [ -f "$p" ] || fail "the package installed no $p"
done

# A player: not root, Debian's PATH for users (/etc/profile), nothing else set.
home=$work/home
mkdir "$home"
chown 65534:65534 "$home"
install -m 644 "$replay" "$work/game.vxr"
as_player() {
  (cd / && setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games SDL_AUDIODRIVER=dummy "$@")
}
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.vexlan.desktop)
for program in vexlan "${exec_line%% *}"; do
  [ "$(as_player sh -c "command -v $program")" = /usr/games/vexlan ] ||
    fail "'$program' is not /usr/games/vexlan on a player's PATH"
done
out=$(as_player vexlan --replay "$work/game.vxr" --verify 2>&1) || fail "the installed game: $out"
player=$home/.local/share/vexlan
for f in input.cfg hiscore.dat gfx/hi0.png; do
  [ -f "$player/$f" ] || fail "the player's folder has no $f after a game"
done
# The manual page names every option the program knows.
manual=$(zcat /usr/share/man/man6/vexlan.6.gz | sed 's/\\-/-/g')
for option in $(as_player vexlan --help | grep -o -- '--[a-z]*' | sort -u); do
  grep -q -- "$option\\b" <<<"$manual" || fail "the manual page leaves out $option"
done

dpkg_waiting -r vexlan || fail "dpkg -r failed"
left=()
for p in "${brought[@]}"; do
  if [ -e "$p" ] || [ -L "$p" ]; then left+=("$p"); fi
done
[ ${#left[@]} = 0 ] || fail "dpkg -r left ${left[*]}"
! known_to_dpkg || fail "dpkg still lists vexlan: $(dpkg-query -W -f='${Status}' vexlan)"
[ -z "$(find /var/lib/dpkg/info -name 'vexlan.*')" ] || fail "dpkg kept its records of vexlan"
[ -f "$player/hiscore.dat" ] || fail "removing the package took the player's files"

echo "debian package: $(basename "$deb") ($(($(stat -c %s "$deb") / 1024)) KB), lintian:" \
  "no error, $warnings warnings; installed, played back as a player and removed" \
  "without a trace in $((SECONDS - started)) s"
