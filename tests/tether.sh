# tether.sh -- sourced first by a script that runs tests or starts what they need: the script
# ends when whoever started it ends, however that one was stopped.
#
# NOTES: the script runs itself again under a parent-death signal (TERM, through util-linux's
# setpriv), which the kernel sends it when its parent ends, by SIGKILL too. A run is tethered
# link by link: test.sh, its stage, scripts/run_tests.sh, CTest (started under setpriv), each
# test's tests/isolate.sh, which then ends the test's whole process group; the long-lived
# programs a test starts (the game, Xvfb, a server) carry a parent-death signal of their own.
# A parent gone before the tether held has left this script to init: it ends at once.
# Bash runs a trap, and heeds INT, only once its foreground child has ended: a tethered script
# that traps INT or TERM runs its long child in the background and waits for it.
case ${ZV_TETHER:-} in
  "$$ $PPID") ;;
  "$$ "*) exit 143 ;;
  *) ZV_TETHER="$$ $PPID" exec setpriv --pdeathsig TERM -- "$BASH" "$0" "$@" ;;
esac
