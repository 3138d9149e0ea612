# Sourced by test.sh: a throwaway PostgreSQL 15 on a free loopback port, run by a non-root user
# (the "postgres" user when the script runs as root). pg_start exports QV_TEST_PG_* for the tests;
# pg_stop stops the server and removes its folder.

PG_BIN=/usr/lib/postgresql/15/bin
PG_ROOT=""
PG_AS=()

pg_free_port() {
  local p
  for p in $(seq 54329 54429); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}

pg_start() {
  PG_ROOT=$(mktemp -d /tmp/qv-pg.XXXXXX)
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
    -o "-p $port -k $PG_ROOT/sock -c listen_addresses=127.0.0.1" start >/dev/null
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

pg_stop() {
  [ -n "$PG_ROOT" ] || return 0
  "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_ROOT/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_ROOT"
  PG_ROOT=""
}
