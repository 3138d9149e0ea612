#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs, when any is missing.
# Usage: scripts/install-packages.sh run|test
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
       libbenchmark-dev libsqlite3-dev libpq-dev unixodbc unixodbc-dev odbc-postgresql
       libsqliteodbc sqlite3 fonts-dejavu-core qt6-tools-dev libqt6opengl6-dev)
run=(xvfb xauth qt6-translations-l10n oxygen-icon-theme)
test=(postgresql-15 postgresql-client-15 pgbouncer msmtp xvfb xauth imagemagick clang
      oxygen-icon-theme xdotool dpkg-dev file lintian abigail-tools clang-format)

wanted=("${build[@]}")
case "${1:-test}" in
  run) wanted+=("${run[@]}") ;;
  test) wanted+=("${test[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# The tests start their own throwaway server: no default cluster on 5432.
if [[ " ${missing[*]} " == *" postgresql-15 "* ]]; then
  "${sudo[@]}" mkdir -p /etc/postgresql-common/createcluster.d
  echo "create_main_cluster = false" |
    "${sudo[@]}" tee /etc/postgresql-common/createcluster.d/qv-no-main.conf >/dev/null
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "${missing[@]}"
