#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for the high-score service's tests and benchmark.
#   pg_cluster.sh start <state-file>   initdb + start; writes CROW_TEST_PG=<conninfo> to the file
#   pg_cluster.sh stop <state-file>    stops the cluster named in the file and deletes it
# The cluster listens only on a unix socket in its own temporary folder (no TCP port to clash
# with), trusts local connections as the superuser "crow", and by default runs with fsync off
# (test data need not survive a machine crash; PG_FSYNC=on for the benchmark). PostgreSQL refuses
# to run as root, so as root its programs run as the "postgres" user. Every wait is bounded.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

pg_bin=${PG_BIN:-}
if [ -z "$pg_bin" ]; then
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
fi
if [ ! -x "$pg_bin/pg_ctl" ]; then
  echo "pg_cluster.sh: no PostgreSQL server programs found (set PG_BIN)" >&2
  exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
fi

stop_cluster() {
  local dir=$1
  if [ -d "$dir/data" ]; then
    timeout 40 "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop \
      >/dev/null 2>&1 ||
      timeout 20 "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -m immediate -w -t 10 stop \
        >/dev/null 2>&1 || true
  fi
  case "$dir" in
    /tmp/crow-hsserver-pg.*) rm -rf "$dir" ;;
  esac
}

previous_dir() {
  [ -f "$state" ] && sed -n 's/^CROW_TEST_PG_DIR=//p' "$state" || true
}

case "$action" in
  start)
    # A cluster left behind by an interrupted run goes first.
    old=$(previous_dir)
    [ -n "$old" ] && stop_cluster "$old"
    rm -f "$state"

    dir=$(mktemp -d /tmp/crow-hsserver-pg.XXXXXX)
    if [ ${#as_owner[@]} -gt 0 ]; then
      chown postgres: "$dir"
    fi
    if ! timeout 60 "${as_owner[@]}" "$pg_bin/initdb" -D "$dir/data" -U crow -A trust -E UTF8 \
        --no-sync >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    fsync=${PG_FSYNC:-off}
    if ! timeout 60 "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses='' -k $dir -c fsync=$fsync -c max_connections=200" \
        start >/dev/null 2>&1; then
      cat "$dir/server.log" >&2 || true
      stop_cluster "$dir"
      exit 1
    fi
    {
      echo "CROW_TEST_PG=host=$dir port=5432 user=crow dbname=postgres"
      echo "CROW_TEST_PG_DIR=$dir"
    } >"$state"
    echo "PostgreSQL test cluster running in $dir"
    ;;
  stop)
    old=$(previous_dir)
    [ -n "$old" ] && stop_cluster "$old"
    rm -f "$state"
    ;;
  *)
    echo "pg_cluster.sh: unknown action $action" >&2
    exit 1
    ;;
esac
