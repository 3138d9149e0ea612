#!/usr/bin/env bash
# The ABI of libBrelux against its committed baseline (selector/abi/libBrelux.abi, written by
# libabigail's abidw from the public headers' view of the library).
#
#   scripts/abi.sh check      fails when the library changed incompatibly: anything but added
#                             functions and variables, unless the soname changed with it
#   scripts/abi.sh baseline   writes the baseline anew from this tree
#
# The library is built for this in its own folder (build/abi, or $QV_ABI_BUILD) without
# sanitizers, so that the check does not depend on the test build.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-check}
case "$mode" in
  check | baseline) ;;
  *) echo "usage: $0 check|baseline" >&2; exit 2 ;;
esac
build=${QV_ABI_BUILD:-build/abi}
baseline=selector/abi/libBrelux.abi

launch=()
command -v ccache >/dev/null && launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja "${launch[@]}" -DCMAKE_BUILD_TYPE=Debug -DQV_BUILD_TESTS=OFF \
  -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target Brelux >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/brelux-abi.XXXXXX")
trap 'rm -rf "$work"' EXIT
for component in runtime development; do
  cmake --install "$build" --component "$component" --prefix "$work/prefix" >/dev/null
done
library=$(find "$work/prefix" -name 'libBrelux.so.*.*.*' -type f | head -n 1)

# Only the types of the public headers count, less the Qt types that selector/abi/libBrelux.suppr
# leaves to Qt; nothing that depends on this machine's paths, on the libraries' sonames or on the
# symbols taken from them is written.
abidw --headers-dir "$work/prefix/include/brelux" --drop-private-types --drop-undefined-syms \
  --suppressions selector/abi/libBrelux.suppr \
  --no-show-locs --no-corpus-path --no-comp-dir-path --no-elf-needed --type-id-style hash \
  --out-file "$work/current.abi" "$library"

if [ "$mode" = baseline ]; then
  cp "$work/current.abi" "$baseline"
  echo "ABI baseline written: $baseline ($(grep -c '<function-decl' "$baseline") functions)"
  exit 0
fi

soname_of() { sed -n "s/.*<abi-corpus [^>]*soname='\([^']*\)'.*/\1/p" "$1" | head -n 1; }
old=$(soname_of "$baseline")
new=$(soname_of "$work/current.abi")
if [ "$old" != "$new" ]; then
  echo "ABI: the soname is now $new (was $old): no compatibility to keep; write the new" \
    "baseline with scripts/abi.sh baseline"
  exit 0
fi

# Added functions and variables keep the ABI; anything else reported breaks it.
status=0
abidiff --no-added-syms --no-unreferenced-symbols "$baseline" "$work/current.abi" \
  >"$work/report.txt" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/report.txt"
  if [ $((status & 3)) -ne 0 ]; then
    echo "ABI: abidiff could not compare (status $status)" >&2
  else
    echo "ABI: $new changed incompatibly against $baseline (abidiff status $status): keep" \
      "the change compatible, or change the soname" >&2
  fi
  exit 1
fi
echo "ABI of $new: compatible with $baseline"
