#!/usr/bin/env bash
# Makes a demo office to try Drivana on, in its own program folder build/Demo/ (2,000 clients,
# 40 cars, 15 trailers, three years of rentals), and starts the program there. An existing demo
# office is kept; remove build/Demo/ for a fresh one. The office's own build/Drivana/ is never
# touched. The demo is a whole program folder: the program, the manual and the backup
# configuration as build/Drivana/ has them, so that F1 and the backup on closing work there too.
# Later, build/Demo/drivana opens the same demo office again.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE="${DRIVANA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target drivana program_folder manual seed_office -j"$(nproc)"
demo=build/Demo
if [ ! -f "$demo/Baza/drivana.db" ]; then
  mkdir -p "$demo"
  rm -rf "$demo/Baza"
  QT_QPA_PLATFORM=offscreen build/Drivana/drivana --init-database "$demo/Baza"
  build/seed_office "$demo/Baza" --demo
fi
cp build/Drivana/drivana "$demo/drivana"
# The manual follows the build; a backup configuration edited in the demo is kept.
rm -rf "$demo/Pomoc"
cp -R build/Drivana/Pomoc "$demo/Pomoc"
[ -f "$demo/drivanatodo.cfg" ] || cp build/Drivana/drivanatodo.cfg "$demo/drivanatodo.cfg"
exec "$demo/drivana" "$@"
