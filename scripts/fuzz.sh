#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 s) from
# its seed corpus. Inputs found along the way stay in the build folder, not in the repository.
# A crash or a failed check stops the script with the fuzzer's report and the input it saved.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD:-build-fuzz}"

cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
nice cmake --build "$build" -j2

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in rtf_fuzzer backup_config_fuzzer; do
  corpus="fuzz/corpus/${target%_fuzzer}"
  work="$build/corpus-${target%_fuzzer}"
  mkdir -p "$work" "$build/crashes"
  echo "== $target for ${seconds}s"
  status=0
  "$build/$target" "$work" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 >"$build/$target.log" 2>&1 || status=$?
  tail -n 25 "$build/$target.log"
  if [ "$status" -ne 0 ]; then
    echo "$target failed (exit $status); inputs in $build/crashes/" >&2
    exit "$status"
  fi
done
