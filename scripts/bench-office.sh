# Sourced by the benchmark scripts, from the project folder: builds release with debug info in
# build-rel/ (the program, the seed program and the benchmark named first) and seeds the office
# in $OFFICE (build-rel/BenchOffice/ by default) once; the other arguments go to seed_office.
# Leaves the office's folder in $office.
bench_office() {
  local benchmark=$1
  shift
  ./scripts/install-deps.sh
  cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-rel --target drivana seed_office "$benchmark" -j"$(nproc)"
  office="${OFFICE:-build-rel/BenchOffice}"
  if [ ! -f "$office/Baza/drivana.db" ]; then
    mkdir -p "$office"
    rm -rf "$office/Baza"
    QT_QPA_PLATFORM=offscreen build-rel/Drivana/drivana --init-database "$office/Baza"
    build-rel/seed_office "$office/Baza" "$@"
  fi
}
