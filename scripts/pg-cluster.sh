#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and the benchmarks, from Debian's packages:
#   scripts/pg-cluster.sh start FOLDER   makes a cluster in FOLDER (if it has none) and starts it
#   scripts/pg-cluster.sh stop FOLDER    stops it
# It listens only on a Unix socket in FOLDER (no network port), trusts the local user "drivana"
# and skips the disk flushes a real office needs. Connect with host=FOLDER user=drivana.
set -euo pipefail
command=${1:?start or stop}
folder=$(realpath -m "${2:?folder}")
bin=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ]; then
  echo "PostgreSQL server not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
# The server refuses to run as root; it then runs as the package's own user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$command" in
start)
  mkdir -p "$folder"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$folder"; fi
  if [ ! -f "$folder/data/PG_VERSION" ]; then
    as_owner "$bin/initdb" -D "$folder/data" -U drivana --auth=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
  fi
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -s \
    -o "-k $folder -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start
  ;;
stop)
  if [ -f "$folder/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w -s stop || true
  fi
  ;;
*)
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
  ;;
esac
