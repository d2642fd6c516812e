#!/usr/bin/env bash
# Installs what building, running, testing and packaging the game needs on
# Debian 12.
set -euo pipefail
packages=(build-essential clang cmake ninja-build pkg-config
          libsdl2-dev libxtst-dev libpng-dev zlib1g-dev libvorbis-dev libogg-dev libfreetype-dev libenet-dev
          fonts-dejavu-core googletest libgtest-dev libbenchmark-dev
          xvfb xdotool x11-utils x11-apps libgl1-mesa-dri python3 valgrind
          desktop-file-utils appstream
          dpkg-dev file lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
