# Sourced by test.sh: a throwaway PostgreSQL 15 on a free loopback port, run by a non-root user
# (the "postgres" user when the script runs as root). pg_start exports QV_TEST_PG_* for the tests;
# pgbouncer_start puts a PgBouncer in transaction pooling mode (20 server connections) in front
# of it and exports its port as QV_TEST_PGBOUNCER_PORT; pg_stop stops both and removes the folder.
# PG_SERVER_OPTIONS, when set, adds server settings ("-c max_connections=400").
# Its folder is made in $TMPDIR (/tmp when unset): run as root, the postgres user must be able to
# reach it, and the socket's path in it must stay within about 100 characters.

PG_BIN=/usr/lib/postgresql/15/bin
PG_ROOT=""
PG_AS=()

pg_free_port_from() {
  local p
  for p in $(seq "$1" $(($1 + 100))); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}

pg_free_port() {
  pg_free_port_from 54329
}

pg_start() {
  PG_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/qv-pg.XXXXXX")
  chmod 755 "$PG_ROOT"
  mkdir -p "$PG_ROOT/data" "$PG_ROOT/sock"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PG_ROOT/data" "$PG_ROOT/sock"
    PG_AS=(runuser -u postgres --)
  fi
  "${PG_AS[@]}" "$PG_BIN/initdb" -D "$PG_ROOT/data" -U postgres --auth-local=trust \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_ROOT/initdb.log"
  local port
  port=$(pg_free_port)
  "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_ROOT/data" -w -l "$PG_ROOT/sock/server.log" \
    -o "-p $port -k $PG_ROOT/sock -c listen_addresses=127.0.0.1 ${PG_SERVER_OPTIONS:-}" start >/dev/null
  local password
  password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  "${PG_AS[@]}" "$PG_BIN/psql" -q -h "$PG_ROOT/sock" -p "$port" -U postgres -d postgres \
    -v ON_ERROR_STOP=1 \
    -c "create role qvtest login password '$password'" \
    -c "create database qvtest owner qvtest" >/dev/null
  export QV_TEST_PG_HOST=127.0.0.1 QV_TEST_PG_PORT=$port QV_TEST_PG_USER=qvtest
  export QV_TEST_PG_PASSWORD=$password QV_TEST_PG_DATABASE=qvtest
  echo "Test PostgreSQL on 127.0.0.1:$port"
}

pgbouncer_start() {
  local dir=$PG_ROOT/bouncer port
  mkdir -p "$dir"
  [ ${#PG_AS[@]} -gt 0 ] && chown postgres:postgres "$dir"
  port=$(pg_free_port_from 56329)
  printf '"%s" "%s"\n' "$QV_TEST_PG_USER" "$QV_TEST_PG_PASSWORD" >"$dir/users.txt"
  cat >"$dir/pgbouncer.ini" <<INI
[databases]
$QV_TEST_PG_DATABASE = host=127.0.0.1 port=$QV_TEST_PG_PORT dbname=$QV_TEST_PG_DATABASE
[pgbouncer]
listen_addr = 127.0.0.1
listen_port = $port
unix_socket_dir =
auth_type = scram-sha-256
auth_file = $dir/users.txt
pool_mode = transaction
default_pool_size = 20
max_client_conn = 2000
pidfile = $dir/pgbouncer.pid
logfile = $dir/pgbouncer.log
INI
  chmod 600 "$dir/users.txt"
  [ ${#PG_AS[@]} -gt 0 ] && chown postgres:postgres "$dir/users.txt" "$dir/pgbouncer.ini"
  "${PG_AS[@]}" pgbouncer -q -d "$dir/pgbouncer.ini"
  for _ in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
  export QV_TEST_PGBOUNCER_PORT=$port
  echo "Test PgBouncer (transaction pooling) on 127.0.0.1:$port"
}

pg_stop() {
  [ -n "$PG_ROOT" ] || return 0
  [ -f "$PG_ROOT/bouncer/pgbouncer.pid" ] && kill "$(cat "$PG_ROOT/bouncer/pgbouncer.pid")" 2>/dev/null
  [ -f "$PG_ROOT/bouncer/pgbouncer.pid" ] && sleep 0.2
  "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_ROOT/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_ROOT"
  PG_ROOT=""
}
