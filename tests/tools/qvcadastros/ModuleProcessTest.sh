#!/usr/bin/env bash
# The registrations module as a real process on the demo suite, on a virtual X server, driven from
# the keyboard as a person would: with a signed-in user it opens, shows the owner of a document,
# a party picked among several found by name, parties found by what the key means (a phone typed
# as digits, an alias without its accent) and a party picked from the list under the key box while
# typing; without one it refuses.
# The user is published by the launcher's own code (qv-publish-user).
# Usage: ModuleProcessTest.sh CMAKE MAKESUITE LAUNCHER SAMPLEMODULE DEMODB CADASTROS PUBLISH
set -euo pipefail
cmake=$1 makesuite=$2 launcher=$3 sample=$4 demodb=$5 cadastros=$6 publish=$7
for tool in xvfb-run xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
suite=$work/suite
"$cmake" -DSUITE="$suite" -DLAUNCHER="$launcher" -DMODULE="$sample" -DDEMODB="$demodb" \
  -DCADASTROS="$cadastros" -P "$makesuite" >/dev/null
module=$suite/cadastros/qvcadastros.exe
database=$suite/dados/empresa.db

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/qv-suite" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_CONFIG_HOME/qv-suite" "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0  # the process is killed at the end

fail() { echo "FAILED: $*"; exit 1; }
# Starts the module on a virtual X server, waits for its window, focuses it and runs the xdotool
# steps $2 there ($window is the window; until_events N waits for N MudaCodigo lines of the
# module's output, which goes to the file $1).
drive_module() {
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c '
    out=$2
    until_events() {
      for i in $(seq 600); do [ "$(grep -c MudaCodigo "$out")" -ge "$1" ] && break; sleep 0.1; done
    }
    "$1" >"$out" 2>&1 & p=$!
    trap "kill $p 2>/dev/null; wait $p 2>/dev/null" EXIT
    window=$(timeout 60 xdotool search --sync --name "Clientes/Fornecedores" | head -n 1)
    [ -n "$window" ] || exit 1
    sleep 1
    xdotool windowfocus --sync "$window"
    eval "$3"' sh "$module" "$1" "$2" || true
}

# The file must hold exactly that line.
expect_line() {
  grep -qxF -- "$2" "$1" && return 0
  echo "--- $1:"; cat "$1"; fail "no line '$2'"
}

# 1. No signed-in user: the module says so and offers nothing.
"$publish" --signed-out
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c '
  "$1" >"$2/refused.out" 2>"$2/refused.err" & p=$!
  for i in $(seq 600); do grep -q . "$2/refused.err" && break; sleep 0.1; done
  sleep 0.5
  xdotool search --name "Clientes/Fornecedores" >"$2/found-window" || true
  kill $p; wait $p || true' sh "$module" "$work"
grep -q "Nenhum usuário conectado" "$work/refused.err" || fail "no refusal: $(cat "$work/refused.err")"
[ ! -s "$work/found-window" ] || fail "the selector window opened without a signed-in user"
[ ! -s "$work/refused.out" ] || fail "events without a signed-in user"
echo "without a user: refused"

# 2. Signed in as ana: the owner of a document, then a name search and a pick.
"$publish" ana Ana2024 "" False
owner=$(sqlite3 "$database" "select cf_nome from clifor where cf_docto = '123.456.789-09'")
second=$(sqlite3 "$database" "select cf_nome || ' (' || cf_docto || ')' from clifor
  where cf_desabilitado = 'N' and cf_nome like '%SILVA%' order by cf_nome limit 1 offset 1")
out=$work/module.out
drive_module "$out" '
  # The key box has the focus: back to the mode list, mode 2-Nome, Enter moves to the key box;
  # key silva, Enter; the results window; the second row picked with Enter.
  xdotool key shift+Tab Down Return; sleep 0.3
  xdotool type --delay 30 "silva"; xdotool key Return
  timeout 60 xdotool search --sync --name "^Pesquisa$" >/dev/null || exit 1
  sleep 1
  xdotool key Down Return
  until_events 1
  # The owner of a document, as the program sets Docto.
  xdotool windowfocus --sync "$window"
  xdotool key alt+m; xdotool type --delay 30 "123.456.789-09"; xdotool key Return
  until_events 2'
expect_line "$out" "MudaCodigo: $owner (123.456.789-09)"
expect_line "$out" "MudaCodigo: $second"
echo "signed in: document -> $owner; name search -> $second"

# 3. What the clerk means: the phone stored as (11) 98765-4321 typed as digits, then the alias
#    TONHÃO typed without its accent; neither is found as typed.
byphone=$(sqlite3 "$database" "select cf_nome || ' (' || cf_docto || ')' from clifor
  where cf_fone = '(11) 98765-4321'")
byalias=$(sqlite3 "$database" "select cf_nome || ' (' || cf_docto || ')' from clifor
  where cf_apelido = 'TONHÃO'")
[ -n "$byphone" ] && [ -n "$byalias" ] || fail "the demo database lacks the parties"
out=$work/meaning.out
drive_module "$out" '
  # Mode 5-Fone, key 11987654321.
  xdotool key shift+Tab Down Down Down Down Return; sleep 0.3
  xdotool type --delay 30 "11987654321"; xdotool key Return
  until_events 1
  # Back to the mode list, up to 3-Apelido, key tonhao.
  xdotool key shift+Tab Up Up Return; sleep 0.3
  xdotool type --delay 30 "tonhao"; xdotool key Return
  until_events 2'
expect_line "$out" "MudaCodigo: $byphone"
expect_line "$out" "MudaCodigo: $byalias"
echo "by meaning: phone 11987654321 -> $byphone; alias tonhao -> $byalias"
# 4. The list under the key box while typing: a document typed without its punctuation, its
#    party, the first entry, picked with Down and Enter.
out=$work/list.out
drive_module "$out" '
  xdotool type --delay 30 "12345678909"; sleep 1.5
  xdotool key Down Return
  until_events 1'
expect_line "$out" "MudaCodigo: $owner (123.456.789-09)"
echo "the list while typing: 12345678909 -> $owner"
echo "1 passed, 0 failed"
