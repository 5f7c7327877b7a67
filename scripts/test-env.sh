# shellcheck shell=bash
# Sourced by test.sh, scripts/ctest.sh and scripts/stress-tests.sh: the unattended test
# environment and an Xvfb of their own when no display is set.
#
#   source scripts/test-env.sh
#   crow_start_xvfb [command prefix...]    e.g. crow_start_xvfb taskset -c 0,1
#
# crow_start_xvfb sets DISPLAY and crow_xvfb_pid; crow_stop_xvfb stops what it started (call it
# from the caller's EXIT trap).

crow_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Message boxes become log lines, sound plays into nothing unless a test says otherwise.
export CROW_NO_MESSAGE_BOX=1
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# LeakSanitizer reports what Mesa and the X libraries keep until exit; our own leaks still show.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$crow_root/tests/lsan.supp:print_suppressions=0}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:suppressions=$crow_root/tests/tsan.supp}
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

crow_xvfb_pid=""

crow_start_xvfb() {
  if [ -n "${DISPLAY:-}" ]; then
    return 0
  fi
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      "$@" Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      crow_xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  if [ -z "$crow_xvfb_pid" ]; then
    echo "no free display number for Xvfb (set DISPLAY)" >&2
    return 1
  fi
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
    sleep 0.1
  done
  echo "Started Xvfb on $DISPLAY"
}

crow_stop_xvfb() {
  if [ -n "$crow_xvfb_pid" ]; then
    kill "$crow_xvfb_pid" 2>/dev/null || true
    wait "$crow_xvfb_pid" 2>/dev/null || true
    crow_xvfb_pid=""
  fi
}
