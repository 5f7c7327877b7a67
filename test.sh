#!/usr/bin/env bash
# Installs what is needed, checks the code's form, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (and the threaded tests with ThreadSanitizer, the fuzz targets with
# clang) and runs every test. Starts its own Xvfb when no display is set and stops it afterwards.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh
source scripts/test-env.sh

jobs=$(nproc 2>/dev/null || echo 2)
asan_dir=build/asan
tsan_dir=build/tsan
fuzz_dir=build/fuzz

# The form of the code: clang-format clean everywhere.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "clang-format: clean"
# The layers of src/: no #include points upward, and the allowed list has no cycle.
./scripts/check-includes.sh

trap crow_stop_xvfb EXIT
# shellcheck disable=SC2119 # no command prefix for the Xvfb
crow_start_xvfb

cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=Debug -DCROW_SANITIZE=ON -DCROW_BENCH=OFF
cmake --build "$asan_dir" -j"$jobs"
(cd "$asan_dir" && ctest --output-on-failure -j4 -LE tsan)

# The threaded tests once more under ThreadSanitizer; only they are built in that tree (each
# test's executable has the test's name).
cmake -S . -B "$tsan_dir" -DCMAKE_BUILD_TYPE=Debug -DCROW_TSAN=ON -DCROW_BENCH=OFF
mapfile -t tsan_tests < <(cd "$tsan_dir" && ctest -N -L 'tsan|threaded' |
  sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build "$tsan_dir" -j"$jobs" --target "${tsan_tests[@]}"
(cd "$tsan_dir" && ctest --output-on-failure -j4 -L 'tsan|threaded')

# The fuzz targets, briefly, with clang's libFuzzer; their output goes to build/fuzz/<target>.log
# and one line per target sums it up. A crash leaves its input in build/fuzz/ to be kept under
# tests/fuzz/regression/.
cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCROW_FUZZ=ON -DCROW_BENCH=OFF
cmake --build "$fuzz_dir" -j"$jobs" --target highscore_file_fuzz highscore_response_fuzz \
  highscore_form_fuzz replay_file_fuzz
for target in highscore_file highscore_response highscore_form replay_file; do
  scratch="$fuzz_dir/corpus-$target"
  log="$root/$fuzz_dir/$target.log"
  mkdir -p "$scratch"
  if ! "$fuzz_dir/tests/fuzz/${target}_fuzz" -max_total_time=20 -artifact_prefix="$fuzz_dir/" \
    "$scratch" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz $target: FAILED (whole output in $log)"
    exit 1
  fi
  echo "fuzz $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -n 1), no crash"
done

echo "All tests passed."
