#!/usr/bin/env bash
# Makes the README's pictures under Xvfb, in docs/pictures: the launcher, the sign-in, and the
# registrations module with the party selector (the list under the key box while a name is typed,
# the results window of a name search, and the party picked from it). Usage: tools/readme-pictures.sh [build folder, default build/release]
# (builds the demo suite there first). With twm and the X core fonts (packages twm, xfonts-base)
# the windows get title bars.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=docs/pictures
mkdir -p "$out"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
    -DQV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target demosuite signinshot >/dev/null

tools/screenshot.sh "$out/launcher.png" "$build" >/dev/null
SIGNINSHOT="$build/tools/signinshot/signinshot" tools/signin-screenshot.sh "$out/signin.png" >/dev/null
tools/module-screenshot.sh "$out/results.png" "$out/module.png" "$build" "$out/list.png" >/dev/null
for picture in "$out/launcher.png" "$out/signin.png"; do
  convert "$picture" -trim +repage "$picture"
done
ls "$out"
