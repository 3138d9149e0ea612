#!/usr/bin/env bash
# Takes a screenshot of a host window with two party selectors under Xvfb:
# tools/selector-screenshot.sh [out.png] (build first: cmake --build build/dev --target
# selectorshot qv-demodb). With twm and the X core fonts the window gets a title bar.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/selector.png}
build=${BUILD_DIR:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/demodb/qv-demodb" --sqlite "$work/empresa.db" >/dev/null
xvfb-run -a -s "-screen 0 800x400x24 -nolisten tcp" sh -c "
  command -v twm >/dev/null && twm -f tools/twmrc >/dev/null 2>&1 &
  sleep 1; '$build/tools/selectorshot/selectorshot' '$work/empresa.db' 6 & p=\$!; sleep 3;
  import -window root '$out'; wait \$p"
echo "$out"
