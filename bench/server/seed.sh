#!/usr/bin/env bash
# Fills a high-score database with generated scores, for benchmarks at a realistic size:
#   bench/server/seed.sh sqlite <file> [rows]         (default 10000000 rows)
#   bench/server/seed.sh postgres <conninfo> [rows]
# The table must exist already (start the service on the database once, then stop it). The
# entries are spread evenly at random over the two years up to now, with scores from 0 to
# 2000000 and names "seed-<n>"; the day and month keys are computed as the service does (UTC).
# The whole fill is one transaction. The list indexes are dropped first, since building them
# afterwards is much faster than keeping them up to date row by row: start the service again
# after seeding, and it creates them (as it does on a database made by an older version).
set -euo pipefail
backend=${1:?sqlite or postgres}
target=${2:?database file or connection string}
rows=${3:-10000000}
now_us=$(($(date +%s) * 1000000))
span_us=$((2 * 366 * 86400 * 1000000))

case "$backend" in
  sqlite)
    indexes=$(sqlite3 "$target" "SELECT name FROM sqlite_master WHERE type = 'index'
      AND tbl_name = 'highscores' AND sql IS NOT NULL")
    sqlite3 "$target" <<SQL
PRAGMA cache_size=-1000000;
BEGIN;
$(for index in $indexes; do echo "DROP INDEX $index;"; done)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows),
  t(i, us) AS MATERIALIZED (SELECT i, $now_us - abs(random()) % $span_us FROM n)
INSERT INTO highscores (name, score, token, created_us, day_key, month_key)
SELECT CAST('seed-' || i AS BLOB), abs(random()) % 2000001, abs(random()) % 32768, us,
       us / 86400000000,
       CAST(strftime('%Y', us / 1000000, 'unixepoch') AS INTEGER) * 12 +
         CAST(strftime('%m', us / 1000000, 'unixepoch') AS INTEGER) - 1
FROM t;
COMMIT;
SQL
    ;;
  postgres)
    indexes=$(psql -q -X -A -t "$target" -c "SELECT indexname FROM pg_indexes
      WHERE tablename = 'highscores' AND indexname <> 'highscores_pkey'")
    psql -q -v ON_ERROR_STOP=1 "$target" <<SQL
BEGIN;
$(for index in $indexes; do echo "DROP INDEX $index;"; done)
INSERT INTO highscores (name, score, token, created_us, day_key, month_key)
SELECT convert_to('seed-' || i, 'UTF8'), floor(random() * 2000001)::bigint,
       floor(random() * 32768)::bigint, us, (us / 86400000000)::int,
       (extract(year FROM to_timestamp(us / 1e6) AT TIME ZONE 'UTC') * 12 +
        extract(month FROM to_timestamp(us / 1e6) AT TIME ZONE 'UTC') - 1)::int
FROM (SELECT i, $now_us - floor(random() * $span_us)::bigint AS us
      FROM generate_series(1, $rows) AS i) AS t;
COMMIT;
VACUUM highscores;
SQL
    ;;
  *)
    echo "seed.sh: unknown backend $backend (sqlite or postgres)" >&2
    exit 1
    ;;
esac
