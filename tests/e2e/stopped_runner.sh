#!/usr/bin/env bash
# stopped_runner.sh -- a test runner stopped by any signal leaves nothing of its tests running.
#   e2e:     a real end-to-end test is started under a runner (ctest, scripts/run_tests.sh); once
#            its game's window shows, the runner alone is sent TERM, INT or KILL, and within a few
#            seconds no process of that run may be left: no game, Xvfb, isolate.sh, test script
#            or sleep;
#   browser: node with a page open in Chromium, served by the browser tests' own server
#            (tests/web/browser.js), is sent TERM, INT or KILL: no Chromium, server or node left.
#
# NOTES: the run is told apart from every other test on the machine by a marker in the runner's
# environment, which whatever it starts inherits, and by its own folders in a process's command
# line (Chromium's helpers overwrite their environment with their titles); nothing is matched by
# name. The test it runs is the suite's own,
# its command and environment as CTest lists them, with its run folders moved under this test's
# folder so that it does not meet the suite's own run of the same test. The runner is started as a
# terminal starts it, in a process group of its own with INT not ignored (a script's plain `&`
# would ignore it). Once the window shows, the game is held still (SIGSTOP), as a slow game holds
# its test script in a silent wait: a script that writes to a stopped CTest's closed pipe dies of
# SIGPIPE, and that chance must not be what ends the run. Whatever is left after a case is
# killed here, by its process id.
# Usage: stopped_runner.sh e2e <build-dir> <test-name> [RUNNER:SIGNAL...]   (default: ctest and
#                                                  run_tests.sh, each by TERM, INT and KILL)
#        stopped_runner.sh browser
set -u
kind=$1; build=${2:-}; inner=${3:-}
chosen=("${@:4}")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${ZV_TEST_DIR:-}" ] || { echo "run through tests/isolate.sh"; exit 2; }
work=$ZV_TEST_DIR
wait_up=${ZV_STOP_WAIT_UP:-120}   # seconds for the game to show, or the page to open
wait_gone=10                      # seconds for everything to end after the signal
# The game's process name, whose window must show before the stop (the release tests run the
# probe first, for the title's places, and then the game itself: zorvantis.exe under Wine).
game_name=${ZV_STOP_GAME:-^zorvantis}

# A folder holding the one test, as CTest would run it from the build, its run folders under $1.
write_ctest_dir() {
  ctest --test-dir "$build" --show-only=json-v1 -R "^${inner//./[.]}\$" >"$work/inner.json" || return 1
  python3 - "$work/inner.json" "$1" >"$1/CTestTestfile.cmake" <<'EOF'
import json, sys
tests = json.load(open(sys.argv[1]))["tests"]
if len(tests) != 1:
    sys.exit("expected one test, found %d" % len(tests))
t, runs = tests[0], sys.argv[2] + "/runs"
q = lambda s: '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$").replace(";", "\\;") + '"'
props = {p["name"]: p["value"] for p in t["properties"]}
env = ["ZV_TEST_RUNS=" + runs if e.startswith("ZV_TEST_RUNS=") else e for e in props.get("ENVIRONMENT", [])]
print("add_test(%s %s)" % (q(t["name"]), " ".join(q(a) for a in t["command"])))
print("set_tests_properties(%s PROPERTIES ENVIRONMENT %s WORKING_DIRECTORY %s)"
      % (q(t["name"]), '"' + ";".join(q(e)[1:-1] for e in env) + '"', q(props["WORKING_DIRECTORY"])))
EOF
}

# The running processes of one case (a zombie is not running): the marker in their environment,
# or one of the case's folders in their command line. One line each: pid, name, command line.
# Builtins only: it looks at every process on the machine, twice a second.
left() {   # MARK FOLDER...
  local mark=$1 p stat comm cmd env line f found IFS=$'\n'
  shift
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" = $$ ] && continue
    { read -r stat <"$p/stat" && read -r comm <"$p/comm" && mapfile -d '' cmd <"$p/cmdline" &&
      mapfile -d '' env <"$p/environ"; } 2>/dev/null || continue
    [[ ${stat##*) } != Z* ]] || continue
    found=0
    [[ $'\n'"${env[*]}"$'\n' == *$'\n'"ZV_STOP_MARK=$mark"$'\n'* ]] && found=1
    for f in "$@"; do [[ "${cmd[*]}" == *"$f"* ]] && found=1; done
    [ $found = 0 ] || { printf -v line '%s ' "${cmd[@]}"; echo "${p#/proc/} $comm ${line:0:150}"; }
  done
}

# The page is open: the browser tests' Chromium and server are up.
page_open() { grep -q '^open: ' "$1/runner.out"; }

game_window() {   # the game's window on the inner test's own display
  local display
  display=$(head -n 1 "$1/runs/$inner/display.txt" 2>/dev/null) && [ -n "$display" ] &&
    DISPLAY=:$display xdotool search --name '^ZORVANTIS' >/dev/null 2>&1
}

has() { grep -q "$1" "$2"; }   # PATTERN FILE: a line of the process list

results=()
run_case() {   # RUNNER SIGNAL
  local runner=$1 sig=$2 dir=$work/$1.$2 mark=$1.$2.$$ tmp pid start end row up game_pid= stopped gone
  mkdir -p "$dir/runs"
  if [ "$kind" = e2e ]; then
    write_ctest_dir "$dir" || { results+=("$runner $sig FAIL: no test $inner in $build"); return; }
  else
    mkdir -p "$dir/site" && echo '<!doctype html><title>a page left open</title>' >"$dir/site/index.html"
  fi
  tmp=$(mktemp -d /tmp/zv-stop.XXXXXX)   # short: Chromium's socket path must fit
  set -m
  case $runner in
    # Chromium's profile goes to TMPDIR, which is then in its command line.
    node) env ZV_STOP_MARK="$mark" TMPDIR="$tmp" node "$root/tests/web/open_page.js" "$dir/site" \
            >"$dir/runner.out" 2>&1 & ;;
    ctest) env ZV_STOP_MARK="$mark" ctest --test-dir "$dir" --output-on-failure >"$dir/runner.out" 2>&1 & ;;
    run_tests.sh) env -u DISPLAY ZV_STOP_MARK="$mark" ZV_TEST_TRIES=1 "$root/scripts/run_tests.sh" "$dir" \
                    >"$dir/runner.out" 2>&1 & ;;
  esac
  pid=$!
  set +m
  disown "$pid"   # no "Killed" notice from this shell: the signal is the test's own
  start=$SECONDS; up=
  while [ $((SECONDS - start)) -lt "$wait_up" ]; do
    if [ "$kind" = browser ] && page_open "$dir"; then
      left "$mark" "$dir" "$tmp" >"$dir/before.txt"; up=$((SECONDS - start)); break
    fi
    if [ "$kind" = e2e ] && game_window "$dir"; then
      left "$mark" "$dir" "$tmp" >"$dir/before.txt"
      game_pid=$(awk -v g="$game_name" '$2 ~ g { print $1; exit }' "$dir/before.txt")
      [ -n "$game_pid" ] && { up=$((SECONDS - start)); break; }
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$up" ]; then
    row="FAIL: the game's window or the page never showed (runner output: $(tail -n 3 "$dir/runner.out" | tr '\n' ' '))"
  elif [ "$kind" = e2e ] && ! { has ' Xvfb ' "$dir/before.txt" && has 'isolate\.sh' "$dir/before.txt"; }; then
    row="FAIL: the run's Xvfb or isolate.sh not found among its processes, so none would be seen left"
  elif [ "$kind" = browser ] && ! { has ' chromium ' "$dir/before.txt" && has ' python3' "$dir/before.txt"; }; then
    row="FAIL: the run's Chromium or server not found among its processes, so none would be seen left"
  else
    [ -z "$game_pid" ] || kill -STOP "$game_pid"
    kill -s "$sig" "$pid"
    stopped=$EPOCHREALTIME; end=$((SECONDS + wait_gone))
    while [ $SECONDS -lt $end ]; do
      left "$mark" "$dir" "$tmp" >"$dir/after.txt"
      [ -s "$dir/after.txt" ] || break
      sleep 0.2
    done
    gone=$(awk -v a="$stopped" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    if [ -s "$dir/after.txt" ]; then
      row="FAIL: $(wc -l <"$dir/after.txt") processes still running ${wait_gone} s after SIG$sig to the runner:"
      row+=$'\n'$(sed 's/^/      /' "$dir/after.txt")
    else
      row="nothing left after ${gone} s ($(wc -l <"$dir/before.txt") processes while it ran, up after ${up} s)"
    fi
  fi
  results+=("$(printf '%-13s %-5s %s' "$runner" "$sig" "$row")")
  # Whatever is left would run on beside the other tests.
  kill -KILL "$pid" 2>/dev/null
  left "$mark" "$dir" "$tmp" | while read -r p _; do kill -KILL "$p" 2>/dev/null; done
  rm -f "$dir"/runs/*/retries.txt   # a game cut short here, not a retry of the suite's
  rm -rf "$tmp"
}

case $kind in
  e2e) # runner        signal
    cases=("ctest        TERM"
           "ctest        INT"
           "ctest        KILL"
           "run_tests.sh TERM"
           "run_tests.sh INT"
           "run_tests.sh KILL") ;;
  browser)
    cases=("node         TERM"
           "node         INT"
           "node         KILL") ;;
  *) echo "usage: stopped_runner.sh e2e <build-dir> <test-name> [RUNNER:SIGNAL...] | browser"; exit 2 ;;
esac
if [ ${#chosen[@]} -gt 0 ]; then
  cases=()
  for c in "${chosen[@]}"; do cases+=("${c%%:*} ${c#*:}"); done
fi
for c in "${cases[@]}"; do
  read -r runner sig <<<"$c"
  run_case "$runner" "$sig"
  echo "${results[-1]}"
done
echo "-- ${inner:-a page in Chromium} under each runner, stopped once it showed:"
printf '%s\n' "${results[@]}"
if printf '%s\n' "${results[@]}" | grep -q 'FAIL: '; then exit 1; fi
echo "PASS: every runner stopped by TERM, INT or KILL left nothing of its test running"
