#!/usr/bin/env bash
# Installs what is missing, builds Drivana with its tests and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# Extra CMake options may come in DRIVANA_CMAKE_ARGS (CI asks for warnings as errors).
# shellcheck disable=SC2086
cmake -S . -B build ${DRIVANA_CMAKE_ARGS:-} >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
