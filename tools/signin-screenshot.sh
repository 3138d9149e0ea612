#!/usr/bin/env bash
# Takes a screenshot of the sign-in dialog under Xvfb: tools/signin-screenshot.sh [out.png]
# (build first: cmake --build build/dev --target signinshot). With twm and the X core fonts
# (packages twm, xfonts-base) the dialog gets a title bar, so its caption shows too.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/signin.png}
program=${SIGNINSHOT:-build/dev/tools/signinshot/signinshot}
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c "
  command -v twm >/dev/null && twm -f tools/twmrc >/dev/null 2>&1 &
  sleep 1; '$program' 6 & p=\$!; sleep 3; import -window root '$out'; wait \$p"
echo "$out"
