# steps.sh -- set-up steps that speak in one line each; sourced by scripts/setup.sh.
#
# NOTES: a step prints what it does, then a progress figure where the tool tells one (apt's status
# lines, ninja's [N/M]), then "done" and its time. Everything the tools print goes to one log
# ($ZV_SETUP_LOG); a failed step prints that path and the log's last lines. On a terminal the figure
# is rewritten in place; in a log (CI) it is written at each quarter, so the line stays short.

: "${ZV_SETUP_LOG:?set ZV_SETUP_LOG before sourcing steps.sh}"
mkdir -p "$(dirname "$ZV_SETUP_LOG")"

step_started=0
step_shown=-1

step_begin() {   # $1: what the step does
  step_title=$1; step_started=$SECONDS; step_shown=-1
  printf 'setup: %s' "$step_title"
  printf '\n== %s\n' "$step_title" >>"$ZV_SETUP_LOG"
}

step_progress() {   # $1: a whole percent
  local p=$1
  if [ -t 1 ]; then
    [ "$p" -eq "$step_shown" ] || printf '\rsetup: %s %3d%%' "$step_title" "$p"
    step_shown=$p
  elif [ $((p / 25)) -gt $((step_shown / 25)) ] && [ "$p" -lt 100 ]; then
    printf ' %d%%' $((p / 25 * 25)); step_shown=$p
  fi
}

step_end() {   # $1: the step's exit status
  local took=$((SECONDS - step_started))
  if [ "$1" -eq 0 ]; then
    [ -t 1 ] && printf '\rsetup: %s\033[K' "$step_title"
    printf ' ... done (%d:%02d)\n' $((took / 60)) $((took % 60))
    return 0
  fi
  printf ' ... failed\n'
  echo "setup: the full log is $ZV_SETUP_LOG; its last lines:" >&2
  tail -n 25 "$ZV_SETUP_LOG" | sed 's/^/  | /' >&2
  return "$1"
}

# step TITLE CMD...: a step with no figure of its own.
step() {
  step_begin "$1"; shift
  local status=0
  "$@" >>"$ZV_SETUP_LOG" 2>&1 || status=$?
  step_end $status
}

# step_ninja TITLE CMD...: a build whose ninja lines ([N/M]) give the figure.
step_ninja() {
  step_begin "$1"; shift
  local status line
  exec 9< <(set +e; "$@" 2>&1; echo "zv-exit $?")
  while IFS= read -r line <&9; do
    case $line in
      "zv-exit "*) status=${line#zv-exit } ;;
      \[*/*\]*)
        printf '%s\n' "$line" >>"$ZV_SETUP_LOG"
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && step_progress $((BASH_REMATCH[1] * 100 / BASH_REMATCH[2])) ;;
      *) printf '%s\n' "$line" >>"$ZV_SETUP_LOG" ;;
    esac
  done
  exec 9<&-
  step_end "${status:-1}"
}

# step_apt TITLE APT-GET-ARGS...: apt-get whose status lines give the figure: the download is the
# first half, the unpacking and setting up the second.
step_apt() {
  step_begin "$1"; shift
  local status line kind pct
  exec 9< <(set +e; "$@" -o APT::Status-Fd=3 3>&1 >>"$ZV_SETUP_LOG" 2>&1; echo "zv-exit $?")
  while IFS= read -r line <&9; do
    case $line in
      "zv-exit "*) status=${line#zv-exit } ;;
      dlstatus:*|pmstatus:*)
        IFS=: read -r kind _ pct _ <<<"$line"
        pct=${pct%%.*}
        [ "$kind" = dlstatus ] && step_progress $((pct / 2)) || step_progress $((50 + pct / 2)) ;;
    esac
  done
  exec 9<&-
  step_end "${status:-1}"
}
