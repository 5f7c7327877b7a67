#!/usr/bin/env bash
# The real executable as a player meets it, under Xvfb: started with -windowed, xdotool clicks
# "New game" in the menu, "Start" in the shop and then shoots in the round, each with a quick click
# (down and up sent back to back, as touchpads and remote desktops send them); a screenshot of the
# round is saved; closing the window ends the program with exit code 0, and ErrorLog.txt holds no
# line from the run. Arguments: the executable, the run folder, the folder for the screenshot.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
run_dir=$2
shots=$3
work=$(mktemp -d)
pid=""
# A failed check leaves no game behind to cover the next check's window.
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Source" "$shots"
ln -s "$run_dir/Source/Graphics" "$work/Source/Graphics"
ln -s "$run_dir/Source/Sounds" "$work/Source/Sounds"
cd "$work"
# The settings file of this run only: the player's own is neither read nor written.
export XDG_CONFIG_HOME="$work/config"
# Nor the queue of unsent scores.
export XDG_DATA_HOME="$work/data"
fail() { echo "FAIL: $*"; [ -f ErrorLog.txt ] && cat ErrorLog.txt; exit 1; }
source "$here/game_process.sh"

"$exe" -windowed >stdout.txt 2>stderr.txt &
pid=$!
wait_for_game_window

# Quick clicks at game coordinates (the client area starts at (50, 50) on the screen): both
# button messages usually reach the game between two of its frames.
click() {
  xdotool mousemove $(( $1 + 50 )) $(( $2 + 50 ))
  sleep 0.2
  xdotool click 1
}

# Whether the picture changed as a new screen changes it, not only as the animations of one do: at
# least a fifth of the pixels differ clearly from the screenshot before.
screen_changed() {
  import -window "$wid" "$work/after.png" 2>/dev/null
  local changed total
  changed=$(compare -metric AE -fuzz 15% "$work/before.png" "$work/after.png" null: 2>&1 >/dev/null)
  total=$(( 1024 * 768 ))
  [ "${changed%%.*}" -gt $(( total / 5 )) ] 2>/dev/null
}

sleep 3                 # the menu's buttons rise into place
import -window "$wid" "$work/before.png" 2>/dev/null
click 512 600           # "New game"
sleep 5                 # the town scrolls, the shop slides in
screen_changed || fail "a quick click on \"New game\" did not open the shop"
cp "$work/after.png" "$work/before.png"
click 864 680           # "Start"
sleep 5                 # the town scrolls to the round, the flock is placed
screen_changed || fail "a quick click on \"Start\" did not start the round"
xdotool mousemove 562 350
sleep 0.5
click 512 300           # the first shot alarms the flock
sleep 1.5
import -window "$wid" "$shots/player-round.png" 2>/dev/null
kill -0 "$pid" 2>/dev/null || { cat stderr.txt; fail "the game ended during the round"; }

close_game_and_check_exit
[ -s "$shots/player-round.png" ] || fail "no screenshot"
echo "PASS"
