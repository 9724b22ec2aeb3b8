#!/usr/bin/env bash
# test.sh -- set everything up and run every test, stage by stage:
#   normal    the suite on the normal build (build/), tests side by side;
#   sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/);
#   web       the web build (build-web/) played in the system Chromium;
#   windows   the Windows build (build-win64/) and its zip, the game played under Wine;
#   release   dist/ packed from the builds above (scripts/release.sh), each download tested as a
#             player gets it: .deb, tarball, Windows zip, web zip (offline too), SHA256SUMS;
#   fuzz      the libFuzzer targets for the files the game reads, for a bounded time.
# Each stage is scripts/stages/<name>.sh with two steps, "build" and "test". A stage's build runs
# in the background, at low priority, while the stage before it tests, so compiling fills the
# time the tests leave idle; its tests start when both are done. Each stage's output goes to
# build-logs/<name>.log and to the screen; the times of each step are printed as they end.
# Ends with one summary line: "tests: N passed, N failed"; before it, the tests that passed only on
# their second try (each failing test is run once more: ZV_TEST_TRIES, scripts/run_tests.sh) and
# every time a test had to ask its environment again (a display that refused the game's window);
# a test never repeats an action of the game. A unit or window test that passed only on its
# second try counts as failed: those are deterministic.
# ZV_QUICK=1 runs the normal stage only; ZV_STAGES="normal web" runs the stages named;
# ZV_FUZZ_SECONDS sets the fuzz stage's time per target (default 60).
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
# Stopped by any signal, the run ends whole: each stage ends with this script (tests/tether.sh),
# and what the stage runs with it, down to every process a test started.
trap 'exit 143' TERM; trap 'exit 130' INT

# The stages, in order. A platform stage plugs in by adding scripts/stages/<name>.sh and its name here.
# The longest build (the sanitizers') comes second, beside the longest tests (the normal stage's).
stages=(normal sanitize web windows release fuzz)
if [ -n "${ZV_STAGES:-}" ]; then read -ra stages <<<"$ZV_STAGES"
elif [ "${ZV_QUICK:-0}" = 1 ]; then stages=(normal)
fi

logs=$root/build-logs
mkdir -p "$logs"
passed=0; failed=0

count() {   # add a stage log's totals: CTest's summary lines, or "<stage>: N passed, N failed"
  local line total bad found=0
  while read -r line; do
    found=1
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
      bad=${BASH_REMATCH[1]}; total=${BASH_REMATCH[2]}
      passed=$((passed + total - bad)); failed=$((failed + bad))
    elif [[ $line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
      passed=$((passed + BASH_REMATCH[1])); failed=$((failed + BASH_REMATCH[2]))
    fi
  done < <(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+|^[a-z]+: [0-9]+ passed, [0-9]+ failed$' "$1")
  [ $found = 1 ] || failed=$((failed + 1))
  # CTest counted these as passed; scripts/flaky_tests.sh says why they are not.
  bad=$(grep -c '^flaky, fails the run: ' "$1")
  passed=$((passed - bad)); failed=$((failed + bad))
}

minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

build_pid=; build_start=$SECONDS
start_build() {   # $1: stage; in the background, niced
  build_start=$SECONDS
  nice -n 15 "$root/scripts/stages/$1.sh" build >"$logs/$1.build.log" 2>&1 &
  build_pid=$!
}

# The first stage's build runs alone: every later one needs its packages, raylib and data.
# Packages only later stages need install beside it (scripts/setup.sh); each later build waits for them.
ZV_PLATFORM_PACKAGES=beside "$root/scripts/stages/${stages[0]}.sh" build || { echo "tests: 0 passed, 1 failed"; exit 1; }
echo "== ${stages[0]}: build $(minutes $((SECONDS - build_start)))"
for i in "${!stages[@]}"; do
  stage=${stages[$i]}
  if [ "$i" -gt 0 ]; then
    wait "$build_pid"; status=$?
    echo "== $stage: build $(minutes $((SECONDS - build_start))) (beside the stage before)"
    if [ $status -ne 0 ]; then
      echo "$stage: build failed (see $logs/$stage.build.log)"; tail -20 "$logs/$stage.build.log"
      failed=$((failed + 1))
      [ $((i + 1)) -lt ${#stages[@]} ] && start_build "${stages[$((i + 1))]}"
      continue
    fi
  fi
  [ $((i + 1)) -lt ${#stages[@]} ] && start_build "${stages[$((i + 1))]}"
  echo "== $stage: tests"
  test_start=$SECONDS
  "$root/scripts/stages/$stage.sh" test 2>&1 | tee "$logs/$stage.log" &
  wait $!   # in the background: INT and TERM are answered at once
  count "$logs/$stage.log"
  echo "== $stage: tests $(minutes $((SECONDS - test_start)))"
done

# Tests that failed once and passed on their second try are named here (end-to-end ones count
# as passed, unit and window ones as failed), and so is every environment retry inside a test.
flaky=$(for stage in "${stages[@]}"; do [ -f "$logs/$stage.log" ] && grep -h '^flaky' "$logs/$stage.log"; done)
[ -z "$flaky" ] || { echo "== passed only on a second try:"; echo "$flaky"; }
retried=$(for stage in "${stages[@]}"; do [ -f "$logs/$stage.log" ] && grep -h '^retried: ' "$logs/$stage.log"; done)
[ -z "$retried" ] || { echo "== tried again inside the test:"; echo "$retried"; }
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
