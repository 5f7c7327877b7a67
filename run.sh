#!/usr/bin/env bash
# Installs what is needed, builds the game (Release) and starts it from the build's run folder.
# Arguments are passed on to the game, e.g. ./run.sh -windowed
# The online high-score service is started in the background on 127.0.0.1:8642 (unless one
# already answers there), with its database in the per-user data folder, and stopped again when
# the game ends.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCROW_TESTS=OFF -DCROW_BENCH=OFF
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)"

run_dir="$build_dir/game"
server="$run_dir/crow-highscore-server"
data="${XDG_DATA_HOME:-$HOME/.local/share}/crow-of-tarnvik"
server_pid=""
server_log="$data/highscore-server.log"
# The service's log is kept to two files of about 10 MiB: a log above that size is moved aside
# (replacing the older one) before the service starts, and only refused or failed requests get a
# line.
log_limit=$((10 * 1024 * 1024))
if [ -z "${CROW_HIGHSCORE_URL:-}" ] && ! "$server" --probe >/dev/null 2>&1; then
  mkdir -p "$data"
  if [ -f "$server_log" ] && [ "$(stat -c %s "$server_log")" -gt "$log_limit" ]; then
    mv -f "$server_log" "$server_log.1"
  fi
  "$server" --address 127.0.0.1 --port 8642 --database "$data/highscores.sqlite" \
    --request-log errors >>"$server_log" 2>&1 </dev/null &
  server_pid=$!
fi
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

cd "$run_dir"
status=0
./crow-of-tarnvik "$@" || status=$?
exit "$status"
