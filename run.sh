#!/usr/bin/env bash
# Installs what is needed, builds the game (Release) and starts it from the build's run folder.
# Arguments are passed on to the game, e.g. ./run.sh -windowed
# The online high-score service is started in the background on 127.0.0.1:8642 (unless one
# already answers there), with its database in the per-user data folder, and stopped again when
# the game ends.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCROW_TESTS=OFF -DCROW_BENCH=OFF
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)"

run_dir="$build_dir/game"
source scripts/highscore-service.sh
crow_start_highscore_service "$run_dir/crow-highscore-server" \
  "${XDG_DATA_HOME:-$HOME/.local/share}/crow-of-tarnvik"
trap crow_stop_highscore_service EXIT

cd "$run_dir"
status=0
./crow-of-tarnvik "$@" || status=$?
exit "$status"
