#!/usr/bin/env bash
# Installs what is missing, builds the launcher (Release), lays out the demo suite in
# build/release/demo-suite and starts the launcher from it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh run

build=build/release
# ccache, where a developer has it, makes rebuilds cheap; CI builds without it.
launch=()
command -v ccache >/dev/null && launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja "${launch[@]}" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
  -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
cmake --build "$build" --target demosuite

launcher="$build/demo-suite/QV/QV-K7"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
The launcher is built and the demo suite is ready, but there is no display to show it on
(neither DISPLAY nor WAYLAND_DISPLAY is set). On a machine without a screen, run it under a
virtual X server:

    xvfb-run -a $launcher

or take a picture of its window with:

    tools/screenshot.sh shot.png
MSG
  exit 0
fi
exec "$launcher"
