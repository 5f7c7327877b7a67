#!/usr/bin/env bash
# Benchmarks the high-score service on loopback with wrk: submissions and list fetches per second
# and their latencies, at 1 and 16 connections, with SQLite and then with PostgreSQL (a throwaway
# cluster with fsync on, started and stopped here). Run by hand:
#   bench/server/run.sh [build-dir]        (default build/release; needs crow-highscore-server)
# BENCH_SECONDS sets the length of each run (default 10). BENCH_ROWS=10000000 first fills each
# database with that many scores over two years (seed.sh) and prints the query plans of the
# service's statements on it, failing if one of them reads the whole table. Every wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
server="$build/game/crow-highscore-server"
seconds=${BENCH_SECONDS:-10}
rows=${BENCH_ROWS:-0}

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
  # Up to ten minutes: on a freshly seeded database the service first builds its indexes.
  for _ in $(seq 6000); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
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

# The statements the service runs (the stores' SQL, with values in place of the parameters):
# the three lists and the counting of a new entry's places, for today's day and month keys.
day_key=$(($(date +%s) / 86400))
month_key=$(($(date -u +%Y) * 12 + 10#$(date -u +%m) - 1))
order="ORDER BY score DESC, created_us, id LIMIT 100"
before="WHERE score > 1000000 OR (score = 1000000 AND created_us <= $(date +%s)000000)"
places_sql="SELECT
 (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE day_key = $day_key $order) t $before),
 (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE month_key = $month_key $order) t $before),
 (SELECT count(*) FROM (SELECT score, created_us FROM highscores $order) t $before)"
list_sql=(
  "SELECT name, score FROM highscores WHERE day_key = $day_key $order"
  "SELECT name, score FROM highscores WHERE month_key = $month_key $order"
  "SELECT name, score FROM highscores $order"
)

# Prints the plans and fails on a full-table scan ("SCAN highscores" without an index in SQLite,
# "Seq Scan" in PostgreSQL).
explain() {  # storage target
  local plans="$work/plans-$1.txt"
  : >"$plans"
  for sql in "$places_sql" "${list_sql[@]}"; do
    echo "-- $sql" >>"$plans"
    if [ "$1" = SQLite ]; then
      sqlite3 "$2" "EXPLAIN QUERY PLAN $sql" >>"$plans"
    else
      psql -q -X "$2" -c "EXPLAIN (ANALYZE, BUFFERS, COSTS OFF, TIMING OFF) $sql" >>"$plans"
    fi
  done
  echo "PLANS $1 ($rows seeded rows):"
  sed 's/^/  /' "$plans"
  if grep -E 'SCAN highscores$|Seq Scan' "$plans"; then
    echo "a statement reads the whole table" >&2
    exit 1
  fi
}

# Fills the database, either with BENCH_ROWS seeded scores or with a short unmeasured burst, and
# starts the server on it (the storage flags follow the target).
prepare() {  # storage backend target storage-flags...
  local storage=$1 backend=$2 target=$3
  shift 3
  start_server "$backend" "$@"
  if [ "$rows" -gt 0 ]; then
    stop_server
    local start=$SECONDS
    bash "$here/seed.sh" "$backend" "$target" "$rows"
    echo "SEED $storage: $rows rows in $((SECONDS - start)) s"
    start=$SECONDS
    start_server "$backend" "$@"
    echo "INDEXES $storage: built by the service at start in $((SECONDS - start)) s"
    if [ "$backend" = sqlite ]; then
      sqlite3 "$target" ANALYZE
    else
      timeout 600 psql -q "$target" -c "ANALYZE highscores"
    fi
    explain "$storage" "$target"
  else
    fill
  fi
}

bench_storage() {  # storage name
  # Submissions first, so that the lists fetched afterwards are full (100 rows).
  for connections in 1 16; do run_wrk "$1" submit "$connections"; done
  for connections in 1 16; do run_wrk "$1" alltime "$connections"; done
  for connections in 1 16; do run_wrk "$1" daily "$connections"; done
}

# The list fetches at 16 connections once more while 16 slow-header clients (another loopback
# address, one header byte every 3 s) hold connections open.
bench_slow_peers() {  # storage
  python3 "$here/slow_peers.py" "$port" 16 3 &
  local slow_pid=$!
  run_wrk "$1 +16 slow peers" alltime 16
  kill "$slow_pid" 2>/dev/null || true
  wait "$slow_pid" 2>/dev/null || true
}

echo "crow-highscore-server on loopback, $(nproc) cores, ${seconds} s per run"
prepare SQLite sqlite "$work/highscores.sqlite" --database "$work/highscores.sqlite"
bench_storage SQLite
bench_slow_peers SQLite
stop_server

PG_FSYNC=on bash "$root/tests/server/pg_cluster.sh" start "$pg_state" >/dev/null
conninfo=$(sed -n 's/^CROW_TEST_PG=//p' "$pg_state")
prepare PostgreSQL postgres "$conninfo" --postgres "$conninfo"
# A fresh table has no planner statistics until autovacuum's first pass (up to a minute); a
# running service has them, so the benchmark gathers them at once.
timeout 30 psql -q "$conninfo" -c "ANALYZE highscores"
bench_storage PostgreSQL
stop_server
