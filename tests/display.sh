# display.sh -- a virtual display of one's own, sourced by whatever needs one (tests/isolate.sh,
# scripts/run_tests.sh).
#
# start_display WxHxD LOG NUMBER_FILE: starts Xvfb on a free display number of its own choosing
# (-displayfd: nothing guessed, so runs side by side never race for a number), which it writes
# to NUMBER_FILE once it answers; exports DISPLAY and sets display_pid. False, the log
# printed, when none started.
# -noreset: an X server resets when its last client leaves, dropping any client just connecting.
# Xvfb carries a parent-death signal: it ends with the script that started it.
start_display() {
  local screen=$1 log=$2 number=$3
  setpriv --pdeathsig KILL -- Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number" >"$log" 2>&1 &
  display_pid=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$number" ]; then
    echo "no virtual display ($screen)"; cat "$log"; display_pid=
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$number")
}

stop_display() {   # waited for, so the next display cannot take the number while this one tears down
  [ -n "${display_pid:-}" ] || return 0
  kill "$display_pid" 2>/dev/null; wait "$display_pid" 2>/dev/null
  display_pid=
}
