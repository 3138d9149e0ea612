#!/usr/bin/env bash
# The load benchmark end to end: a throwaway server with the 1,000,000-party demo company, a
# PgBouncer in transaction pooling mode with 20 server connections in front of it, bench_load
# through the engine and through libpq, direct and through the pooler; then a primary with a
# streaming standby holding the same company, and the failover run.
#
#   bench/load/run.sh [build folder (default build/release)] [bench_load options]
#
# PARTIES (default 1000000) sets the company's size; LOAD=0 skips the first run, FAILOVER=0 the
# failover run.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
parties=${PARTIES:-1000000}
demodb=$build/tools/demodb/qv-demodb
load=$build/bench/load/bench_load
[ -x "$demodb" ] && [ -x "$load" ] || {
  echo "build first: cmake --build $build --target bench_load qv-demodb" >&2
  exit 2
}

source scripts/pg-throwaway.sh
export PG_SERVER_OPTIONS="-c max_connections=400 -c shared_buffers=256MB"
pair=""
cleanup() {
  pg_stop
  [ -z "$pair" ] || scripts/pg-pair.sh remove "$pair/servers"
  [ -z "$pair" ] || rm -rf "$pair"
}
trap cleanup EXIT

if [ "${LOAD:-1}" != 0 ]; then
  pg_start
  export PGPASSWORD=$QV_TEST_PG_PASSWORD
  "$demodb" --pg "Host=127.0.0.1;Port=$QV_TEST_PG_PORT;Database=$QV_TEST_PG_DATABASE;User ID=$QV_TEST_PG_USER" \
    --parties "$parties"
  pgbouncer_start
  "$load" --server "127.0.0.1:$QV_TEST_PG_PORT" --pooler "127.0.0.1:$QV_TEST_PGBOUNCER_PORT" \
    --database "$QV_TEST_PG_DATABASE" --user "$QV_TEST_PG_USER" --settings-cost 3000
  "$load" --server "127.0.0.1:$QV_TEST_PG_PORT" --pooler "127.0.0.1:$QV_TEST_PGBOUNCER_PORT" \
    --database "$QV_TEST_PG_DATABASE" --user "$QV_TEST_PG_USER" --parties "$parties" "$@" || status=$?
  pg_stop
  unset PGPASSWORD
fi

if [ "${FAILOVER:-1}" != 0 ]; then
  pair=$(mktemp -d "${TMPDIR:-/tmp}/qv-pair.XXXXXX")
  chmod 755 "$pair"
  read -r primary standby < <(scripts/pg-pair.sh start "$pair/servers")
  "$demodb" --pg "Host=127.0.0.1;Port=$primary;Database=postgres;User ID=postgres" \
    --parties "$parties"
  # The standby holds all of it before the run.
  psql -X -q -h 127.0.0.1 -p "$primary" -U postgres -d postgres -c "checkpoint" >/dev/null
  for _ in $(seq 1 600); do
    lag=$(psql -X -At -h 127.0.0.1 -p "$primary" -U postgres -d postgres -c \
      "select pg_wal_lsn_diff(pg_current_wal_lsn(), replay_lsn) from pg_stat_replication")
    [ "$lag" = 0 ] && break
    sleep 0.5
  done
  "$load" --failover "$pair/servers" --database postgres --user postgres --parties "$parties" \
    "$@" || status=$?
fi
exit "${status:-0}"
