#!/usr/bin/env bash
# Benchmarks the high-score service on loopback with wrk: submissions and list fetches per second
# and their latencies, at 1 and 16 connections, with SQLite and then with PostgreSQL (a throwaway
# cluster with fsync on, started and stopped here). Run by hand:
#   bench/server/run.sh [build-dir]        (default build/release; needs crow-highscore-server)
# BENCH_SECONDS sets the length of each run (default 10). Every wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
server="$build/game/crow-highscore-server"
seconds=${BENCH_SECONDS:-10}

if [ ! -x "$server" ]; then
  echo "no server program at $server; build it first:" >&2
  echo "  cmake -S $root -B $build && cmake --build $build --target crow-highscore-server" >&2
  exit 1
fi
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/crow-hsserver-bench.XXXXXX)
server_pid=""
pg_state="$work/pg.state"
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  [ -f "$pg_state" ] && bash "$root/tests/server/pg_cluster.sh" stop "$pg_state" || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the server with the given storage flags and sets $port from its log.
start_server() {
  local log="$work/server-$1.log"
  shift
  "$server" --address 127.0.0.1 --port 0 --rate-limit 0 "$@" 2>"$log" &
  server_pid=$!
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "the server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
}

stop_server() {
  kill "$server_pid"
  timeout 20 tail --pid="$server_pid" -f /dev/null || kill -9 "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# A short unmeasured burst of submissions, so that the measured runs start on a table of some
# thousand rows.
fill() {
  BENCH_ACTION=submit timeout 30 wrk -t4 -c16 -d2s -s "$here/highscore.lua" \
    "http://127.0.0.1:$port/" >/dev/null
}

run_wrk() {  # storage action connections
  local threads=$(($3 < 4 ? $3 : 4))
  BENCH_ACTION=$2 BENCH_LABEL="$1 $2 c=$3" timeout $((seconds + 30)) \
    wrk -t"$threads" -c"$3" -d"${seconds}s" --timeout 5s -s "$here/highscore.lua" \
    "http://127.0.0.1:$port/" | grep '^RESULT'
}

bench_storage() {  # storage name
  # Submissions first, so that the lists fetched afterwards are full (100 rows).
  for connections in 1 16; do run_wrk "$1" submit "$connections"; done
  for connections in 1 16; do run_wrk "$1" alltime "$connections"; done
  for connections in 1 16; do run_wrk "$1" daily "$connections"; done
}

echo "crow-highscore-server on loopback, $(nproc) cores, ${seconds} s per run"
start_server sqlite --database "$work/highscores.sqlite"
fill
bench_storage SQLite
stop_server

PG_FSYNC=on bash "$root/tests/server/pg_cluster.sh" start "$pg_state" >/dev/null
conninfo=$(sed -n 's/^CROW_TEST_PG=//p' "$pg_state")
start_server postgres --postgres "$conninfo"
fill
# A fresh table has no planner statistics until autovacuum's first pass (up to a minute); a
# running service has them, so the benchmark gathers them at once.
timeout 30 psql -q "$conninfo" -c "ANALYZE highscores"
bench_storage PostgreSQL
stop_server
