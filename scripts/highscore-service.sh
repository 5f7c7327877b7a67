# shellcheck shell=bash
# The local high-score service for the length of one game: sourced by ./run.sh and by the
# installed launcher.
#
#   crow_start_highscore_service <service executable> <data folder>
#   crow_stop_highscore_service
#
# The start does nothing when CROW_HIGHSCORE_URL names another service or one already answers on
# 127.0.0.1:8642; otherwise it starts one there in the background, with its database
# (highscores.sqlite) and log (highscore-server.log) in the data folder. The stop ends only what
# the start started.

crow_highscore_pid=""

crow_start_highscore_service() {
  local server=$1 data=$2
  local log="$data/highscore-server.log"
  # The log is kept to two files of about 10 MiB: a log above that size is moved aside (replacing
  # the older one) before the service starts, and only refused or failed requests get a line.
  local limit=$((10 * 1024 * 1024))
  if [ -n "${CROW_HIGHSCORE_URL:-}" ] || "$server" --probe >/dev/null 2>&1; then
    return 0
  fi
  mkdir -p "$data"
  if [ -f "$log" ] && [ "$(stat -c %s "$log")" -gt "$limit" ]; then
    mv -f "$log" "$log.1"
  fi
  "$server" --address 127.0.0.1 --port 8642 --database "$data/highscores.sqlite" \
    --request-log errors >>"$log" 2>&1 </dev/null &
  crow_highscore_pid=$!
}

crow_stop_highscore_service() {
  if [ -n "$crow_highscore_pid" ]; then
    kill -TERM "$crow_highscore_pid" 2>/dev/null || true
    wait "$crow_highscore_pid" 2>/dev/null || true
    crow_highscore_pid=""
  fi
}
