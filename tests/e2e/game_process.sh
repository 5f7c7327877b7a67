# Shared by the real-binary checks (sourced): ending the game as closing its window does.
# Needs $pid (the game), fail() and stderr.txt in the working folder.

# Sends SIGTERM, which reaches SDL as its quit event (the same path as closing the window), and
# checks that the game ends with exit code 0 without writing to ErrorLog.txt.
close_game_and_check_exit() {
  kill -TERM "$pid"
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the game did not end after its window was closed"
  fi
  wait "$pid"
  local code=$?
  # In the sanitizer build LeakSanitizer checks for leaks once the game has ended. Its tracer
  # thread itself sometimes crashes there ("Tracer caught signal 11", then "LeakSanitizer has
  # encountered a fatal error" and an abort): a fault of the tool, not of the game, which had
  # already left its main function. That abort alone does not fail the check; a leak report does.
  if [ "$code" -eq 134 ] && grep -q '^Tracer caught signal' stderr.txt &&
    grep -q 'LeakSanitizer has encountered a fatal error' stderr.txt &&
    ! grep -q 'detected memory leaks' stderr.txt; then
    echo "note: LeakSanitizer's tracer crashed after the game ended; exit code taken as 0"
    code=0
  fi
  [ "$code" -eq 0 ] || { cat stderr.txt; fail "exit code $code after closing the window, expected 0"; }
  [ -s ErrorLog.txt ] && fail "the run wrote to ErrorLog.txt"
  return 0
}

# Starts an Xvfb of its own with one screen of the given size (e.g. 1280x1024), on a display number
# the server picks itself so that checks running side by side never share one, and points DISPLAY
# at it once it accepts clients. Sets xvfb_pid; the caller stops it (stop_own_xvfb) on exit.
start_own_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  local number
  number=$(tr -dc '0-9' <"$number_file")
  rm -f "$number_file"
  [ -n "$number" ] || fail "Xvfb at $1 did not start"
  export DISPLAY=":$number"
}

stop_own_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
  return 0
}

# Waits until the game ($pid) shows its window and sets wid to it.
wait_for_game_window() {
  wid=""
  for _ in $(seq 600); do
    wid=$(xdotool search --pid "$pid" --name '^Crow of Tarnvik$' 2>/dev/null | head -1)
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  cat stderr.txt
  fail "no window appeared"
}
