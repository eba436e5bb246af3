#!/usr/bin/env bash
# Builds the Debian package build-pkg/drivana_<version>_amd64.deb from the CMake install rules:
# an optimised program with Debian's hardening flags, the manual and the shared files, without
# the tests. Its dependencies are read from the program by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
out=${DRIVANA_PACKAGE_BUILD:-build-pkg}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the fortify flags go with the compiler's own.
export CXXFLAGS="${CXXFLAGS:-} ${CPPFLAGS:-}"
# Installing builds only what is installed; the tests are left out.
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$out" --target drivana manual packaging_files -j"$(nproc)"
rm -f "$out"/drivana_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
ls "$out"/drivana_*_amd64.deb
