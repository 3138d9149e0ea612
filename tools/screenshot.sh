#!/usr/bin/env bash
# Starts the launcher from the demo suite on a virtual X server, takes a picture of the screen and
# ends the launcher. Usage: tools/screenshot.sh [picture.png] [build folder]
# With twm and the X core fonts (packages twm, xfonts-base) the window gets a title bar.
# The launcher runs with settings and runtime folders of its own, so it neither touches the user's
# settings nor meets a launcher that already runs.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=$(realpath -m "${1:-build/screenshot.png}")
build=${2:-build/release}

if [ ! -x "$build/demo-suite/QV/QV-K7" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
    -DQV_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target demosuite
fi
for tool in xvfb-run import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (packages xvfb, imagemagick)" >&2; exit 1; }
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
launcher=$(realpath "$build/demo-suite/QV/QV-K7")

XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c '
    command -v twm >/dev/null && twm -f "$3" >/dev/null 2>&1 &
    sleep 1
    "$1" & p=$!
    sleep 3
    import -window root "$2"
    kill -TERM $p
    wait $p' sh "$launcher" "$shot" "$PWD/tools/twmrc"
echo "Picture: $shot"
