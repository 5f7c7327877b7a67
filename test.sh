#!/usr/bin/env bash
# Installs what is needed, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (and the threaded tests with ThreadSanitizer, the fuzz targets with clang) and runs every test.
# Starts its own Xvfb when no display is set and stops it afterwards.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
asan_dir=build/asan
tsan_dir=build/tsan
fuzz_dir=build/fuzz

# Unattended: message boxes become log lines, sound plays into nothing unless a test says otherwise.
export CROW_NO_MESSAGE_BOX=1
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# LeakSanitizer reports what Mesa and the X libraries keep until exit; our own leaks still show.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
    sleep 0.1
  done
  echo "Started Xvfb on $DISPLAY"
fi

cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=Debug -DCROW_SANITIZE=ON -DCROW_BENCH=OFF
cmake --build "$asan_dir" -j"$jobs"
(cd "$asan_dir" && ctest --output-on-failure -j4 -LE tsan)

# The threaded tests once more under ThreadSanitizer.
cmake -S . -B "$tsan_dir" -DCMAKE_BUILD_TYPE=Debug -DCROW_TSAN=ON -DCROW_BENCH=OFF
cmake --build "$tsan_dir" -j"$jobs"
(cd "$tsan_dir" && TSAN_OPTIONS="halt_on_error=1:suppressions=$root/tests/tsan.supp" \
  ctest --output-on-failure -j4 -L 'tsan|threaded')

# The fuzz targets, briefly, with clang's libFuzzer; a crash leaves its input in build/fuzz/ to be
# kept under tests/fuzz/regression/.
cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCROW_FUZZ=ON -DCROW_BENCH=OFF
cmake --build "$fuzz_dir" -j"$jobs" --target highscore_file_fuzz highscore_response_fuzz
for target in highscore_file highscore_response; do
  scratch="$fuzz_dir/corpus-$target"
  mkdir -p "$scratch"
  "$fuzz_dir/tests/fuzz/${target}_fuzz" -max_total_time=20 -artifact_prefix="$fuzz_dir/" \
    "$scratch" "tests/fuzz/corpus/$target"
done

echo "All tests passed."
