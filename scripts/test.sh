#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the default build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then one short benchmark run and a short
# run of each libFuzzer program (a clang build).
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

echo "== fuzz smoke run"
# Seconds per program; TIERFALL_FUZZ_SECONDS=600 fuzzes for longer by hand.
fuzz_seconds=${TIERFALL_FUZZ_SECONDS:-10}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j"$jobs"
corpus=build/fuzz/corpus
rm -rf "$corpus"
build/fuzz/fuzz/tierfall_fuzz_seeds "$corpus/saved_forms" "$corpus/driver_lines"
for target in saved_forms driver_lines; do
  out="build/fuzz/$target-smoke.txt"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build/fuzz/fuzz/tierfall_fuzz_$target -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$target-" "$corpus/$target" >"$out" 2>&1 ||
    { tail -n 60 "$out"; echo "the fuzz run of $target found a fault (build/fuzz/$target-*)" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$out" | sed "s/^/$target: /"
done
