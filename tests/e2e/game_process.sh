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
  [ "$code" -eq 0 ] || { cat stderr.txt; fail "exit code $code after closing the window, expected 0"; }
  [ -s ErrorLog.txt ] && fail "the run wrote to ErrorLog.txt"
  return 0
}
