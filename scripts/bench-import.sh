#!/usr/bin/env bash
# The import of an office's old table files, timed against pxlib reading the same files alone, into
# SQLite and into a throw-away PostgreSQL cluster side by side. Builds release with debug info in
# build-rel/; the arguments go to import_bench (--clients N --rentals N --rounds N; the default
# seeded office without them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-rel --target import_bench -j"$(nproc)"
pgdir=$(mktemp -d /tmp/drivana-import-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
scripts/pg-cluster.sh start "$pgdir"
"$(find /usr/lib/postgresql -maxdepth 3 -name createdb | sort -V | tail -1)" -h "$pgdir" -U drivana -E UTF8 -T template0 biuro
QT_QPA_PLATFORM=offscreen build-rel/import_bench "$@" --server "postgresql://drivana@/biuro?host=$pgdir"
