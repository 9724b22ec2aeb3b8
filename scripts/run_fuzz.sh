#!/usr/bin/env bash
# run_fuzz.sh -- build the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and run each for a bounded time.
# Usage: scripts/run_fuzz.sh [seconds-per-target]   (default 60)
#        scripts/run_fuzz.sh --build                (build only)
# The targets run side by side, one core each. Prints one line per target and the
# summary "fuzz: N passed, N failed"; exits non-zero when a target finds a crash.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/tether.sh"
trap 'exit 143' TERM; trap 'exit 130' INT   # the fuzzers end with this script (parent-death signal)
seconds=${1:-60}
build_only=0; [ "$seconds" = --build ] && build_only=1
build=$root/build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$root/.deps/raylib-install" -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_DATA=OFF >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target read_params_fuzz scan_map_fuzz >/dev/null || exit 1
[ $build_only = 1 ] && exit 0

# Seeds: the game's own parameter files, which the normal build makes (the normal stage runs
# first). Without them the reader's fuzzer would start from nothing: that is a failure.
corpus=$build/corpus
mkdir -p "$corpus/read_params" "$corpus/scan_map"
seeds=("$root"/build/run/sfx/*.sfs)
[ -f "${seeds[0]}" ] || { echo "fuzz: no seed corpus: $root/build/run/sfx holds no .sfs (build the game first: scripts/setup.sh build)"; echo "fuzz: 0 passed, 1 failed"; exit 1; }
cp "${seeds[@]}" "$corpus/read_params/" || { echo "fuzz: the seed corpus could not be copied"; exit 1; }
printf '\x03\x03\xff\x48\x00\xff\x48\x00\xff\x48\x00\xff\x48\x00\xff\xff\xff\xff\x48\x00\xff\x48\x00\xff\x48\x00\xff\x48\x00' \
  > "$corpus/scan_map/one_node"

export ASAN_OPTIONS=detect_leaks=0
targets=(read_params_fuzz scan_map_fuzz)
pids=()
for target in "${targets[@]}"; do
  dir=$corpus/${target%_fuzz}
  (cd "$build" && exec setpriv --pdeathsig KILL -- "./fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$dir" \
     >"$build/$target.log" 2>&1) &
  pids+=($!)
done
passed=0; failed=0
for k in "${!targets[@]}"; do
  target=${targets[$k]}
  if wait "${pids[$k]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$')
    echo "fuzz: $target ran ${runs:-?} inputs in ${seconds}s ($(( ${runs:-0} / seconds )) a second), no crash"; passed=$((passed + 1))
  else
    echo "fuzz: $target FAILED (see $build/$target.log)"; tail -30 "$build/$target.log"; failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
