#!/usr/bin/env bash
# Installs what is missing, builds Drivana with its tests and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# Extra CMake options may come in DRIVANA_CMAKE_ARGS (CI asks for warnings as errors).
# shellcheck disable=SC2086
cmake -S . -B build ${DRIVANA_CMAKE_ARGS:-} >/dev/null
cmake --build build -j"$(nproc)"
# The server tests (named "server.*") run on a throw-away PostgreSQL cluster of their own.
pgdir=$(mktemp -d /tmp/drivana-pg.XXXXXX)
root=$(pwd)
trap '"$root"/scripts/pg-cluster.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
scripts/pg-cluster.sh start "$pgdir"
export DRIVANA_TEST_PGHOST="$pgdir"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
