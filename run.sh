#!/usr/bin/env bash
# Installs what is missing, builds Drivana and starts it from its program folder build/Drivana/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build --target program_folder -j"$(nproc)"
exec build/Drivana/drivana "$@"
