#!/usr/bin/env bash
# Builds release with debug info in build-rel/, seeds an office of the default size once
# (build-rel/BenchOffice/: 20,000 clients, 300 cars, 100 trailers, 200,000 returned and 300 open
# rentals, 50,000 reservations, about 100 MB) and times the desk and the office's other work
# against their limits. Extra arguments go to seed_office when the office is first made, e.g.
# --clients 200000 --rentals 2000000. ROUNDS=N sets the rounds per measurement (7 by default);
# OFFICE=DIR uses another folder; BENCH_ONLY=TEXT runs only the lines whose name holds the text,
# BENCH_SKIP=TEXT leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-office.sh
bench_office desk_bench "$@"
exec build-rel/desk_bench "$office" "${ROUNDS:-7}"
