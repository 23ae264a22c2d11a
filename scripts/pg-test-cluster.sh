#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster on a free loopback port for the tests.
#   pg-test-cluster.sh start DIR   prints the connection URL (postgresql://USER:PASSWORD@127.0.0.1:PORT/postgres)
#   pg-test-cluster.sh stop DIR
# The server refuses to run as root, so as root the cluster belongs to the user "postgres".
set -euo pipefail

action=${1:?start or stop}
password=tallyport-test
dir=${2:?cluster folder}

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pg_bin/initdb" ] || { echo "PostgreSQL server programs not found (install postgresql)" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    # Password authentication over TCP, so that the tests can see a wrong password refused.
    echo "$password" >"$dir/pwfile"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/pwfile"
    as_owner "$pg_bin/initdb" -D "$dir/data" --auth-local=trust --auth-host=scram-sha-256 \
        -U tallyport --pwfile="$dir/pwfile" --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    port=
    for candidate in $(shuf -i 20000-60000 -n 50); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
    done
    [ -n "$port" ] || { echo "no free loopback port found" >&2; exit 1; }
    as_owner "$pg_bin/pg_ctl" start -w -D "$dir/data" -l "$dir/server.log" \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off" >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql://tallyport:$password@127.0.0.1:$port/postgres"
    ;;
stop)
    if [ -d "$dir/data" ]; then
        as_owner "$pg_bin/pg_ctl" stop -D "$dir/data" -m fast >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
