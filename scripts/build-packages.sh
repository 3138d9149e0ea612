#!/usr/bin/env bash
# Builds the Debian packages (qv-k7, libbrelux1, libbrelux-dev, brelux-designer-plugin) with CPack
# from a Release build for /usr, and prints their paths (the build's own output goes to standard
# error).
# Usage: scripts/build-packages.sh [build folder, default build/package]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
launch=()
command -v ccache >/dev/null && launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debian's build flags, with every hardening option.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Only what the packages hold is built: installing builds nothing more.
cmake -S . -B "$build" -G Ninja "${launch[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build" --target QV-K7 Brelux brelux_designer >&2
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$PWD/$build"/*.deb
