#!/usr/bin/env bash
# Hosts the online services on this machine: scripts/server.sh [--replica] [-- SERVER-OPTIONS...]
# Starts a PostgreSQL primary in $LANEHOP_SERVER_DIR (./lanehop-server-data),
# made on first use, on 127.0.0.1:$PG_PORT (5433); with --replica, also a
# streaming replica on $PG_PORT+1 that serves the board's reads; then runs
# lanehop-server ($LANEHOP_SERVER, else build/release/server/lanehop-server) on
# $LISTEN:$PORT (127.0.0.1:8787) in the foreground. Ctrl-C stops the server and
# the databases. Options after -- go to the server (--cert/--key for HTTPS,
# --workers, the limits: lanehop-server serve --help). As root, PostgreSQL
# runs as the user postgres. Players point the game at it with
# LANEHOP_SERVICES_URL=http://HOST:PORT (or the servicesUrl preference).
set -euo pipefail
cd "$(dirname "$0")/.."
replica=0
if [ "${1:-}" = "--replica" ]; then replica=1; shift; fi
[ "${1:-}" = "--" ] && shift
dir=$(realpath -m "${LANEHOP_SERVER_DIR:-lanehop-server-data}")
pg_port=${PG_PORT:-5433}
port=${PORT:-8787}
listen=${LISTEN:-127.0.0.1}
server=${LANEHOP_SERVER:-build/release/server/lanehop-server}
pgbin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)
[ -x "$server" ] || { echo "no $server: build it first (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
[ -n "$pgbin" ] || { echo "PostgreSQL 15 is not installed: run scripts/deps.sh (as root) or apt-get install postgresql-15" >&2; exit 1; }

as_db() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
mkdir -p "$dir"
[ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
pg_ctl() { as_db "$pgbin/pg_ctl" -D "$1" -w -t 60 -l "$1.log" -o "-p $2 -k $dir -c listen_addresses=127.0.0.1" "${@:3}"; }

if [ ! -f "$dir/primary/PG_VERSION" ]; then
  echo "Making the database in $dir/primary"
  as_db "$pgbin/initdb" -D "$dir/primary" -U postgres --auth=trust -E UTF8 >/dev/null
fi
pg_ctl "$dir/primary" "$pg_port" start >/dev/null
trap 'pg_ctl "$dir/primary" "$pg_port" stop -m fast >/dev/null || true' EXIT
db="host=127.0.0.1 port=$pg_port dbname=postgres user=postgres"
read_db=$db
if [ $replica -eq 1 ]; then
  rport=$((pg_port + 1))
  if [ ! -f "$dir/replica/PG_VERSION" ]; then
    echo "Making the replica in $dir/replica"
    as_db "$pgbin/pg_basebackup" -h 127.0.0.1 -p "$pg_port" -U postgres -D "$dir/replica" -R -X stream
  fi
  pg_ctl "$dir/replica" "$rport" start >/dev/null
  trap 'pg_ctl "$dir/replica" "$rport" stop -m fast >/dev/null || true; pg_ctl "$dir/primary" "$pg_port" stop -m fast >/dev/null || true' EXIT
  read_db="host=127.0.0.1 port=$rport dbname=postgres user=postgres"
fi
"$server" serve --db "$db" --read-db "$read_db" --listen "$listen" --port "$port" "$@" &
child=$!
# A stop asked of this script stops the server first, then the databases (the EXIT trap).
trap 'kill -TERM $child 2>/dev/null || true' TERM INT
wait $child || wait $child || true
