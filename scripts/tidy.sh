#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of src/, server/, tools/,
# tests/ and bench/ that a build tree compiles (its compile_commands.json), one process per core.
# Prints the findings of each file that has any and exits 1 when there was one.
#
# Usage: scripts/tidy.sh [build-dir]
#   build-dir  a configured tree (default build/tidy). When it has no compile_commands.json yet it
#              is configured here, with the benchmarks on so that bench/ is checked too; nothing
#              needs to be built, since no source file is generated.
# Environment: TIDY_JOBS (default: nproc), CLANG_TIDY (default: clang-tidy-14).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${1:-build/tidy}
jobs=${TIDY_JOBS:-$(nproc 2>/dev/null || echo 2)}
tidy=${CLANG_TIDY:-clang-tidy-14}

if [[ ! -f $build/compile_commands.json ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCROW_BENCH=ON >/dev/null
fi

# The tree's own translation units, each once (a file compiled into two targets is listed twice).
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json
import re
import sys

commands, root = sys.argv[1], sys.argv[2]
ours = re.compile(re.escape(root) + r"/(src|server|tools|tests|bench)/")
files = {entry["file"] for entry in json.load(open(commands)) if ours.match(entry["file"])}
print("\n".join(sorted(files)))
PY
)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "tidy: no source files of ours in $build/compile_commands.json" >&2
  exit 1
fi

# Each file's output is printed in one piece, and only when clang-tidy fails on it; the
# "N warnings generated" counts (from library headers, which are not checked) are dropped.
# shellcheck disable=SC2016 # expanded by the shell of each job, not here
check_one='out=$("$0" -p "$1" --quiet "$2" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -Ev "^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$"
  exit 1'
if ! printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" sh -c "$check_one" "$tidy" "$build"; then
  echo "tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files clean"
