#!/usr/bin/env bash
# The tree's C++ against .clang-format: `check` (the default) lists every deviation and fails when
# there is one; `fix` rewrites the files in place.
# Usage: scripts/format.sh [check|fix]
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
case "${1:-check}" in
  check)
    if ! clang-format --dry-run --Werror "${files[@]}"; then
      echo "The C++ above differs from .clang-format; scripts/format.sh fix formats it." >&2
      exit 1
    fi ;;
  fix) clang-format -i "${files[@]}" ;;
  *) echo "usage: $0 [check|fix]" >&2; exit 2 ;;
esac
