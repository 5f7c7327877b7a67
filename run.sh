#!/usr/bin/env bash
# Installs what is needed, builds the game (Release) and starts it from the build's run folder.
# Arguments are passed on to the game, e.g. ./run.sh -windowed
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCROW_TESTS=OFF -DCROW_BENCH=OFF
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)"

cd "$build_dir/game"
exec ./crow-of-tarnvik "$@"
