#!/usr/bin/env bash
# The desk on a database server beside the desk on the embedded file. Builds release with debug
# info in build-rel/, seeds the default office once (build-rel/BenchOffice/, as scripts/bench.sh
# does), starts a throw-away PostgreSQL cluster, copies the office onto it with
# `drivana --copy-database` and runs server_bench. ROUNDS=N sets the rounds (7 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-office.sh
bench_office server_bench "$@"
pgdir=$(mktemp -d /tmp/drivana-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
scripts/pg-cluster.sh start "$pgdir"
"$(find /usr/lib/postgresql -maxdepth 3 -name createdb | sort -V | tail -1)" -h "$pgdir" -U drivana -E UTF8 -T template0 biuro
server="postgresql://drivana@/biuro?host=$pgdir"
echo "Copying the office onto the server..."
time QT_QPA_PLATFORM=offscreen build-rel/Drivana/drivana --copy-database "$office/Baza/drivana.db" "$server" >/dev/null
QT_QPA_PLATFORM=offscreen build-rel/server_bench "$office" "$server" "${ROUNDS:-7}"
