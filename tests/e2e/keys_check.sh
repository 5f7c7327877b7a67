#!/usr/bin/env bash
# The real executable's sound keys and settings file, under Xvfb: keys typed with xdotool (minus,
# plus or equal, m) reach the game, each change is written to the settings file under
# XDG_CONFIG_HOME (its folder made on the way), and a second start goes on from what the first
# one left. Arguments: the executable, the run folder.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
run_dir=$2
work=$(mktemp -d)
pid=""
# A failed check must not leave the game running (it would slow down every test after it).
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Source"
ln -s "$run_dir/Source/Graphics" "$work/Source/Graphics"
ln -s "$run_dir/Source/Sounds" "$work/Source/Sounds"
cd "$work"
export XDG_CONFIG_HOME="$work/config"
# The queue of unsent scores of this run only, too.
export XDG_DATA_HOME="$work/data"
settings="$XDG_CONFIG_HOME/crow-of-tarnvik/settings"
fail() { echo "FAIL: $*"; [ -f "$settings" ] && cat "$settings"; [ -f ErrorLog.txt ] && cat ErrorLog.txt; exit 1; }
source "$here/game_process.sh"

start_game() {
  "$exe" -windowed >stdout.txt 2>stderr.txt &
  pid=$!
  wait_for_game_window
  # Without a window manager the keyboard goes to the window under the pointer.
  xdotool mousemove 400 400
  xdotool windowfocus --sync "$wid" 2>/dev/null
}

# Types one key and waits (with a long cap: the game may still be starting) until the settings
# file holds both expected lines.
key_then_expect() {
  xdotool key "$1"
  for _ in $(seq 600); do
    grep -qx "$2" "$settings" 2>/dev/null && grep -qx "$3" "$settings" && return 0
    sleep 0.1
  done
  fail "after the key $1 the settings file does not say $2 and $3"
}

[ -e "$XDG_CONFIG_HOME" ] && fail "the settings folder should start out missing"
start_game
key_then_expect minus "volume=0.90" "muted=0"
key_then_expect KP_Subtract "volume=0.80" "muted=0"
key_then_expect m "volume=0.80" "muted=1"
close_game_and_check_exit
pid=""

# The next run starts muted at 0.8: M unmutes it, and + goes on from 0.8.
start_game
key_then_expect m "volume=0.80" "muted=0"
key_then_expect equal "volume=0.90" "muted=0"
key_then_expect KP_Add "volume=1.00" "muted=0"
close_game_and_check_exit
pid=""
[ -e "$settings.tmp" ] && fail "a temporary settings file was left behind"
echo "PASS"
