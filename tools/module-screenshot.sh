#!/usr/bin/env bash
# Pictures of the registrations module on the demo suite under Xvfb, driven from the keyboard:
# the list of parties under the key box while a name is typed, the results window of a name
# search, and the module showing the party picked from it.
# Usage: tools/module-screenshot.sh [results.png] [module.png] [build folder] [list.png]
# (build first: ./run.sh, or cmake --build <build> --target demosuite). With twm and the X core
# fonts (packages twm, xfonts-base) the windows get title bars.
set -euo pipefail
cd "$(dirname "$0")/.."
results=$(realpath -m "${1:-build/results.png}")
module=$(realpath -m "${2:-build/module.png}")
build=${3:-build/release}
list=$(realpath -m "${4:-build/list.png}")
program=$(realpath "$build/demo-suite/cadastros/qvcadastros.exe")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/qv-suite" "$work/runtime"
chmod 700 "$work/config/qv-suite" "$work/runtime"
printf '[Geral]\ntConectado=True\nusuario=ana\nsenha=Ana2024\nservidor=\nsupervisor=False\n' \
  >"$work/config/qv-suite/Logado.ini"

XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  xvfb-run -a -s "-screen 0 1280x640x24 -nolisten tcp" sh -c '
    command -v twm >/dev/null && twm -f "$4" >/dev/null 2>&1 &
    sleep 1
    "$1" >/dev/null 2>&1 & p=$!
    trap "kill $p 2>/dev/null; wait $p 2>/dev/null" EXIT
    window=$(timeout 60 xdotool search --sync --name "Clientes/Fornecedores" | head -n 1)
    xdotool windowmove "$window" 20 40; sleep 1
    xdotool mousemove 400 300 windowfocus --sync "$window"
    # A name typed: the list under the key box; the first entry chosen with Down; Escape closes
    # the list, and the key is cleared.
    xdotool type --delay 120 "jose silva"; sleep 1.5
    xdotool key Down; sleep 0.5
    import -window root "$5"
    xdotool key Escape ctrl+a BackSpace; sleep 0.3
    # Mode 2-Nome, key silva, Enter: the results window.
    xdotool key shift+Tab Down Return; sleep 0.3
    xdotool type --delay 30 "silva"; xdotool key Return
    busca=$(timeout 60 xdotool search --sync --name "^Pesquisa$" | head -n 1)
    xdotool windowmove "$busca" 0 250; sleep 1
    xdotool mousemove 500 400 windowfocus --sync "$busca"; xdotool key Down Down; sleep 0.5
    import -window root "$2"
    xdotool key Return; sleep 1
    import -window root "$3"' sh "$program" "$results" "$module" "$PWD/tools/twmrc" "$list"
# The pictures without the empty screen around the windows.
for picture in "$results" "$module" "$list"; do
  convert "$picture" -trim +repage "$picture"
done
echo "$results $module $list"
