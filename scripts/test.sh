#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the default build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then one short benchmark run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tierfall_ensure_packages "${TIERFALL_GAME_PACKAGES[@]}" "${TIERFALL_TEST_PACKAGES[@]}"

# Tests never need a display or a sound device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -- -j"$jobs"
done

echo "== default tests"
ctest --preset default -j"$jobs"

echo "== asan tests"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j"$jobs"

echo "== benchmark smoke run"
for bench in build/default/bench/tierfall_bench build/default/bench/tierfall_view_bench; do
  [ -x "$bench" ] || continue
  out="$bench-smoke.txt"
  "$bench" --benchmark_min_time=0.01 >"$out" 2>&1 ||
    { cat "$out"; echo "the benchmark smoke run of $bench failed" >&2; exit 1; }
  grep -E '^BM_' "$out" || true
done
