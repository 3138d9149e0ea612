#!/usr/bin/env bash
# Builds the Debian packages (scripts/build-packages.sh), has lintian check them (any error fails;
# warnings are shown), then builds the host project of tests/selector/hostproject against the
# contents of libbrelux1 and libbrelux-dev, unpacked into a temporary folder (nothing is installed
# on the machine), and runs it.
# Usage: scripts/check-packages.sh [build folder, default build/package]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
mapfile -t packages < <(scripts/build-packages.sh "$build" | grep '\.deb$')
[ ${#packages[@]} -eq 4 ] || { echo "expected 4 packages, got: ${packages[*]}" >&2; exit 1; }

# lintian exits 1 when it finds errors and 2 when it could not check (its warning about running
# as root is no finding).
status=0
lintian --tag-display-limit 0 "${packages[@]}" 2>"$build/lintian.err" >"$build/lintian.txt" ||
  status=$?
cat "$build/lintian.txt"
if [ "$status" -ne 0 ] || grep -q '^E: ' "$build/lintian.txt"; then
  cat "$build/lintian.err" >&2
  echo "lintian found errors in the packages, or could not check them (exit status $status)" >&2
  exit 1
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/qv-packages-XXXXXX")
trap 'rm -rf "$root"' EXIT
for package in "${packages[@]}"; do
  case $(basename "$package") in
    libbrelux1_*|libbrelux-dev_*) dpkg-deb -x "$package" "$root/tree" ;;
  esac
done
libdir=$(dirname "$(find "$root/tree" -name 'libBrelux.so.1' | head -n 1)")
cmake -S tests/selector/hostproject -B "$root/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$root/tree/usr" >/dev/null
PKG_CONFIG_PATH="$libdir/pkgconfig" cmake "$root/host" >/dev/null
cmake --build "$root/host" >/dev/null
for program in brelux_host brelux_host_pc; do
  echo "$program against the packages' contents:"
  LD_LIBRARY_PATH="$libdir" QT_QPA_PLATFORM=offscreen "$root/host/$program"
done
echo "Packages checked: ${packages[*]##*/}"
