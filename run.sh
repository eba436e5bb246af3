#!/usr/bin/env bash
# Installs what is missing, builds Drivana and starts it from its program folder build/Drivana/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# An optimised program with debug information, unless DRIVANA_BUILD_TYPE asks for another.
cmake -S . -B build -DCMAKE_BUILD_TYPE="${DRIVANA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target program_folder -j"$(nproc)"
exec build/Drivana/drivana "$@"
