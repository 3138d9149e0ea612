#!/usr/bin/env bash
# Installs what is missing, builds the launcher and says where it is.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh run

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
  -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
echo "Built. The launcher program will be $build/launcher/QV-K7 once its window exists."
