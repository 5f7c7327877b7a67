#!/usr/bin/env bash
# Runs CTest in a tree that ./test.sh has built, with the settings test.sh gives the tests and an
# Xvfb of its own when no display is set. Arguments go to ctest.
#
#   scripts/ctest.sh -R e2e_whole_game_bot --output-on-failure
#   CROW_BUILD=build/tsan scripts/ctest.sh -L tsan
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-env.sh
build_dir=${CROW_BUILD:-build/asan}
[ -f "$build_dir/CTestTestfile.cmake" ] || {
  echo "ctest.sh: $build_dir is not built yet; run ./test.sh first" >&2
  exit 2
}
trap crow_stop_xvfb EXIT
# shellcheck disable=SC2119 # no command prefix for the Xvfb
crow_start_xvfb
cd "$build_dir"
ctest "$@"
