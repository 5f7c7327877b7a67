#!/usr/bin/env bash
# Runs a command under an Xvfb of its own with one screen of the given size (e.g. 1920x1080),
# stopped when the command ends; exits with the command's status.
# Arguments: the screen size, then the command and its arguments.
set -u
here=$(cd "$(dirname "$0")" && pwd)
size=$1
shift
fail() {
  echo "FAIL ($size): $*"
  exit 1
}
source "$here/game_process.sh"
trap 'stop_own_xvfb' EXIT
start_own_xvfb "$size"
"$@"
