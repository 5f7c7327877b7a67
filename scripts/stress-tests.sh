#!/usr/bin/env bash
# Runs the threaded, network, whole-game and install tests of an already built tree several
# times, pinned to two cores with busy loops on the same cores, to bring out tests that depend on
# timing or on the order of events across threads.
#
#   scripts/stress-tests.sh [build-dir]     build-dir: default $STRESS_BUILD_DIR or build/asan
#
# Settings (environment):
#   STRESS_REPEAT   rounds, each one run of every selected test (default 5)
#   STRESS_LABELS   CTest label expression of the tests to run (default threaded|tsan|network|e2e|install)
#   STRESS_CPUS     the cores everything is pinned to (default 0,1)
#   STRESS_BUSY     busy loops beside the tests (default 2)
#   STRESS_JOBS     tests run at a time (default 2)
# Each round's CTest output goes to <build-dir>/stress/round-<n>.log. Exits 1 if any test failed
# in any round. Starts its own Xvfb when no display is set and stops it, and the busy loops,
# on exit.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-${STRESS_BUILD_DIR:-build/asan}}
repeat=${STRESS_REPEAT:-5}
labels=${STRESS_LABELS:-threaded|tsan|network|e2e|install}
cpus=${STRESS_CPUS:-0,1}
busy=${STRESS_BUSY:-2}
jobs=${STRESS_JOBS:-2}

fail_usage() {
  echo "stress-tests.sh: $1" >&2
  exit 2
}
[ -f "$build_dir/CTestTestfile.cmake" ] ||
  fail_usage "$build_dir is not a configured build tree (build it first, e.g. with ./test.sh)"
for number in "$repeat" "$busy" "$jobs"; do
  [[ "$number" =~ ^[0-9]+$ ]] || fail_usage "STRESS_REPEAT, STRESS_BUSY and STRESS_JOBS take a number"
done
if [ "$repeat" -lt 1 ] || [ "$jobs" -lt 1 ]; then
  fail_usage "STRESS_REPEAT and STRESS_JOBS must be at least 1"
fi
taskset -c "$cpus" true 2>/dev/null || fail_usage "cannot pin to cores $cpus (set STRESS_CPUS)"
build_dir=$(cd "$build_dir" && pwd)

# The same unattended environment as ./test.sh, with llvmpipe on the two cores.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
source scripts/test-env.sh

selected=$(cd "$build_dir" && ctest -N -L "$labels" | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$selected" ] || fail_usage "no test in $build_dir has a label matching '$labels'"
count=$(wc -l <<<"$selected")

busy_pids=()
ctest_pid=""
cleanup() {
  # shellcheck disable=SC2317 # called by the EXIT trap
  if [ -n "$ctest_pid" ]; then
    kill -TERM -- "-$ctest_pid" 2>/dev/null || true
    wait "$ctest_pid" 2>/dev/null || true
  fi
  # shellcheck disable=SC2317
  for pid in "${busy_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # shellcheck disable=SC2317
  crow_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

crow_start_xvfb taskset -c "$cpus" || fail_usage "no free display number for Xvfb (set DISPLAY)"

for _ in $(seq "$busy"); do
  taskset -c "$cpus" sh -c 'while :; do :; done' &
  busy_pids+=($!)
done
echo "Running $count tests labelled '$labels' $repeat times on cores $cpus beside $busy busy" \
  "loops ($jobs at a time)"

logs="$build_dir/stress"
mkdir -p "$logs"
failed_list="$build_dir/Testing/Temporary/LastTestsFailed.log"
declare -A failures=()
failed_rounds=0
for round in $(seq "$repeat"); do
  rm -f "$failed_list"
  log="$logs/round-$round.log"
  # CTest and its tests in a process group of their own, waited for in the background, so that
  # a signal to this script ends the round at once and takes them along.
  setsid taskset -c "$cpus" ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" \
    -L "$labels" >"$log" 2>&1 &
  ctest_pid=$!
  round_status=0
  wait "$ctest_pid" || round_status=$?
  ctest_pid=""
  if [ "$round_status" -eq 0 ]; then
    echo "round $round/$repeat: all passed"
    continue
  fi
  failed_rounds=$((failed_rounds + 1))
  names=""
  if [ -f "$failed_list" ]; then
    while IFS=: read -r _ name; do
      failures[$name]=$((${failures[$name]:-0} + 1))
      names+=" $name"
    done <"$failed_list"
  fi
  echo "round $round/$repeat: FAILED:${names:- (ctest itself; see the log)} (see $log)"
done

echo
if [ "$failed_rounds" -eq 0 ]; then
  echo "Stress summary: $count tests, $repeat rounds, no failure."
  exit 0
fi
echo "Stress summary: $count tests, $repeat rounds, $failed_rounds rounds with failures:"
for name in $(printf '%s\n' "${!failures[@]}" | sort); do
  echo "  $name: failed ${failures[$name]} of $repeat"
done
exit 1
