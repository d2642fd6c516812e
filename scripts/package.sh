#!/usr/bin/env bash
# Builds the Debian package, build-pkg/vexlan_<version>_<arch>.deb, from a
# clean Release build with Debian's hardening flags, and checks it
# (tests/debian_package.sh: lintian, and as root installing it, a recorded
# game played by another user, and its removal).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
rm -rf build-pkg
# The flags Debian builds its own packages with; Release picks the optimisation.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP='-g -O2' \
  DEB_CXXFLAGS_MAINT_STRIP='-g -O2' dpkg-buildflags --export=sh)"
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXLAN_TESTS=OFF -DVEXLAN_BENCH=OFF
cmake --build build-pkg -j "$(nproc)"
(cd build-pkg && cpack -G DEB)
status=0
bash tests/debian_package.sh build-pkg/vexlan_*.deb tests/replays || status=$?
[ "$status" = 0 ] || [ "$status" = 77 ] || exit "$status"
echo "package: $(ls build-pkg/vexlan_*.deb)"
