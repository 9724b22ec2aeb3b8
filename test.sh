#!/usr/bin/env bash
# test.sh -- set everything up and run every test:
#   1. the suite on the normal build (build/),
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
#   3. the libFuzzer targets for the files the game reads, for a bounded time.
# Ends with one summary line: "tests: N passed, N failed".
# ZV_QUICK=1 runs step 1 only; ZV_FUZZ_SECONDS sets step 3's time per target (default 60).
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
passed=0; failed=0

count() {   # add a ctest log's totals to the summary
  local line total bad
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
}

"$root/scripts/setup.sh" "$root/build" || { echo "tests: 0 passed, 1 failed"; exit 1; }
# The soak plays several thousand turns here, and a shorter one under the sanitizers.
ZV_SOAK_TURNS=${ZV_SOAK_TURNS:-3000} "$root/scripts/run_tests.sh" "$root/build" 2>&1 | tee "$root/build/test.log"
count "$root/build/test.log"
# The .deb built, installed, started from elsewhere and removed.
if "$root/scripts/test_package.sh" "$root/build"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

if [ "${ZV_QUICK:-0}" != 1 ]; then
  echo "== sanitizer build =="
  if ZORVANTIS_CMAKE_ARGS="-DZV_SANITIZE=ON -DZV_DATA=OFF" "$root/scripts/setup.sh" "$root/build-asan" >/dev/null; then
    for d in gfx shaders sfx; do ln -sfn "$root/build/run/$d" "$root/build-asan/run/$d"; done
    # Frames are slow under the sanitizers: the e2e player holds each press longer.
    ZV_SOAK_TURNS=300 ZV_E2E_HOLD=0.6 ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      "$root/scripts/run_tests.sh" "$root/build-asan" 2>&1 | tee "$root/build-asan/test.log"
    count "$root/build-asan/test.log"
  else
    echo "sanitizer build failed"; failed=$((failed + 1))
  fi

  echo "== fuzzing =="
  if "$root/scripts/run_fuzz.sh" "${ZV_FUZZ_SECONDS:-60}"; then passed=$((passed + 2)); else failed=$((failed + 1)); fi
fi

echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
