#!/usr/bin/env bash
# A throwaway PostgreSQL 15 primary with a streaming standby (pg_basebackup -R) on free loopback
# ports, for tests and benchmarks of failover. Every server trusts loopback; the servers run as
# the "postgres" user when the script runs as root; PG_SERVER_OPTIONS, when set, adds server
# settings ("-c max_connections=400").
#
#   pg-pair.sh start DIR         lays out DIR/primary and DIR/standby, starts both, waits until
#                                the standby streams; prints "PRIMARY_PORT STANDBY_PORT"
#   pg-pair.sh stop-primary DIR  stops the primary at once (as a crash would)
#   pg-pair.sh promote DIR       promotes the standby and waits until it takes writes
#   pg-pair.sh remove DIR        stops both and removes DIR
set -euo pipefail

PG_BIN=/usr/lib/postgresql/15/bin
as=()
[ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)

free_port() {
  local p
  p=$(shuf -i 20000-59000 -n 1)
  while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
  echo "$p"
}

server_start() {  # folder port
  "${as[@]}" "$PG_BIN/pg_ctl" -D "$1" -w -t 60 -l "$1.log" \
    -o "-p $2 -k $dir/sock -c listen_addresses=127.0.0.1 -c fsync=off ${PG_SERVER_OPTIONS:-}" start >/dev/null
}

sql() {  # port query
  "${as[@]}" "$PG_BIN/psql" -X -q -t -A -h "$dir/sock" -p "$1" -U postgres -d postgres -c "$2"
}

command=${1:?command}
dir=${2:?folder}

case "$command" in
  start)
    mkdir -p "$dir/primary" "$dir/sock"
    chmod 755 "$dir"
    chmod 700 "$dir/primary"
    [ ${#as[@]} -gt 0 ] && chown postgres:postgres "$dir" "$dir/primary" "$dir/sock"
    "${as[@]}" "$PG_BIN/initdb" -D "$dir/primary" -U postgres --auth=trust -E UTF8 \
      --locale=C.UTF-8 -N >"$dir/initdb.log"
    primary=$(free_port)
    server_start "$dir/primary" "$primary"
    standby=$(free_port)
    while [ "$standby" = "$primary" ]; do standby=$(free_port); done
    "${as[@]}" "$PG_BIN/pg_basebackup" -h 127.0.0.1 -p "$primary" -U postgres -D "$dir/standby" \
      -R -X stream -c fast --no-sync
    server_start "$dir/standby" "$standby"
    echo "$primary $standby" >"$dir/ports"
    for _ in $(seq 1 100); do
      [ "$(sql "$primary" "select count(*) from pg_stat_replication where state = 'streaming'")" = 1 ] && break
      sleep 0.1
    done
    echo "$primary $standby"
    ;;
  stop-primary)
    "${as[@]}" "$PG_BIN/pg_ctl" -D "$dir/primary" -m immediate -w stop >/dev/null
    ;;
  promote)
    "${as[@]}" "$PG_BIN/pg_ctl" -D "$dir/standby" -w -t 60 promote >/dev/null
    ;;
  remove)
    for server in primary standby; do
      [ -f "$dir/$server/postmaster.pid" ] &&
        "${as[@]}" "$PG_BIN/pg_ctl" -D "$dir/$server" -m immediate -w stop >/dev/null 2>&1 || true
    done
    rm -rf "$dir"
    ;;
  *)
    echo "unknown command: $command" >&2
    exit 2
    ;;
esac
