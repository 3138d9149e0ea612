#!/usr/bin/env bash
# The README's example module program (examples/module): the README shows its files as they are;
# it builds through Brelux's CMake package (the build's own copy) and with the README's pkg-config
# line; each program then runs on the demo suite with a signed-in user, on a virtual X server,
# and reports the party picked among several found by name.
# Usage: ExampleModuleTest.sh SOURCE_DIR CMAKE LAUNCHER SAMPLEMODULE DEMODB PUBLISH EXAMPLE PREFIX
#                             CXX CXX_FLAGS LINK_FLAGS
set -euo pipefail
source_dir=$1 cmake=$2 launcher=$3 sample=$4 demodb=$5 publish=$6 example=$7 prefix=$8
cxx=$9 cxx_flags=${10} link_flags=${11}
for tool in xvfb-run xdotool sqlite3 pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
fail() { echo "FAILED: $*"; exit 1; }

# 1. The README holds each file of the example whole, as an indented block.
readme=$(cat "$source_dir/README.md")
for file in CMakeLists.txt main.cpp; do
  block=$(awk '{ print (length($0) ? "    " $0 : "") }' "$source_dir/examples/module/$file")
  [[ "$readme" == *"$block"* ]] || fail "README.md does not show examples/module/$file as it is"
done
echo "README shows the example's files as they are"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 2. The README's pkg-config line, with this build's compiler flags (sanitizers).
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 -fPIC $cxx_flags "$source_dir/examples/module/main.cpp" \
  $(pkg-config --cflags --libs brelux) -Wl,-rpath,"$(pkg-config --variable=libdir brelux)" \
  $link_flags -o "$work/examplemodule-pc"

# 3. The demo suite, the example in a module folder of its own, ana signed in.
suite=$work/suite
"$cmake" -DSUITE="$suite" -DLAUNCHER="$launcher" -DMODULE="$sample" -DDEMODB="$demodb" \
  -P "$source_dir/tools/demosuite/MakeSuite.cmake" >/dev/null
mkdir -p "$suite/exemplo"
cp "$example" "$suite/exemplo/examplemodule"
cp "$work/examplemodule-pc" "$suite/exemplo/examplemodule-pc"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/qv-suite" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_CONFIG_HOME/qv-suite" "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0  # the process is killed at the end
"$publish" ana Ana2024 "" False
second=$(sqlite3 "$suite/dados/empresa.db" "select cf_nome || ' (' || cf_docto || ')' from clifor
  where cf_desabilitado = 'N' and cf_nome like '%SILVA%' order by cf_nome limit 1 offset 1")

# 4. Mode 2-Nome, key silva, Enter; the second party of the results window picked.
for program in examplemodule examplemodule-pc; do
  out=$work/$program.out
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c '
    "$1" >"$2" 2>&1 & p=$!
    trap "kill $p 2>/dev/null; wait $p 2>/dev/null" EXIT
    window=$(timeout 60 xdotool search --sync --name "^Exemplo - ana$" | head -n 1)
    [ -n "$window" ] || exit 1
    sleep 1
    xdotool windowfocus --sync "$window"
    xdotool key shift+Tab Down Return; sleep 0.3
    xdotool type --delay 30 "silva"; xdotool key Return
    timeout 60 xdotool search --sync --name "^Pesquisa$" >/dev/null || exit 1
    sleep 1
    xdotool key Down Return
    for i in $(seq 600); do grep -q MudaCodigo "$2" && break; sleep 0.1; done
    ' sh "$suite/exemplo/$program" "$out" || true
  grep -qxF -- "MudaCodigo: $second" "$out" || { cat "$out"; fail "$program: no 'MudaCodigo: $second'"; }
  echo "$program: picked $second"
done
echo "1 passed, 0 failed"
