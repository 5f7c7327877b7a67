#!/usr/bin/env bash
# The real executable as a player starts it: with -windowed it opens a 1024x768 client area at
# (50, 50) that carries the game's 128x128 icon, writes nothing to its error log, and ends with
# exit code 0 when the window is closed; without a display it ends with exit code 1 and says why
# in ErrorLog.txt. Needs DISPLAY (Xvfb), xdotool and xprop (x11-utils).
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
run_dir=$2
work=$(mktemp -d)
pid=""
# A failed check leaves no game behind to cover the next check's window.
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
ln -s "$run_dir/Source" "$work/Source"
cd "$work"
# The settings file of this run only: the player's own is neither read nor written.
export XDG_CONFIG_HOME="$work/config"
# Nor the queue of unsent scores.
export XDG_DATA_HOME="$work/data"
fail() { echo "FAIL: $*"; [ -f ErrorLog.txt ] && cat ErrorLog.txt; exit 1; }
source "$here/game_process.sh"

# No display: exit code 1 and the reason in the log.
DISPLAY= timeout 20 "$exe" -windowed >stdout.txt 2>stderr.txt
code=$?
[ "$code" -eq 1 ] || fail "without a display the exit code was $code, expected 1"
grep -q "Window Error - Couldn't create window" ErrorLog.txt || fail "no window error in the log"
grep -q "Couldn't create window" stderr.txt || fail "no window error on standard error"
rm -f ErrorLog.txt

# Windowed: client area 1024x768 at (50, 50).
"$exe" -windowed >stdout.txt 2>stderr.txt &
pid=$!
wait_for_game_window
geometry=$(xdotool getwindowgeometry "$wid")
echo "$geometry"
echo "$geometry" | grep -q "Position: 50,50" || fail "window not at (50, 50)"
echo "$geometry" | grep -q "Geometry: 1024x768" || fail "client area not 1024x768"
# The icon the window system shows for it (set just after the window opens): the property holds
# the width and the height first.
for _ in $(seq 200); do
  icon=$(xprop -id "$wid" -notype -f _NET_WM_ICON 32c '=$0,$1\n' _NET_WM_ICON)
  [ "$icon" = "_NET_WM_ICON=128,128" ] && break
  sleep 0.1
done
[ "$icon" = "_NET_WM_ICON=128,128" ] || fail "the window has no 128x128 icon: $icon"
[ ! -s ErrorLog.txt ] || fail "the start wrote to the error log"

# Closing the window ends the program with exit code 0.
sleep 1
close_game_and_check_exit
echo "PASS"
