#!/usr/bin/env bash
# The real executable keeps the pointer in its window while the right button is held (the view is
# dragged with it), and lets it go when the button comes up. Under an Xvfb of its own, larger than
# the window, the game runs with -windowed (client area 1024x768 at (50, 50)); the pointer is
# pressed inside and then warped far outside, which a confining grab stops at the window's edge.
# Arguments: the executable, the run folder. Needs Xvfb and xdotool.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
run_dir=$2
work=$(mktemp -d)
fail() {
  echo "FAIL: $*"
  [ -f ErrorLog.txt ] && cat ErrorLog.txt
  exit 1
}
source "$here/game_process.sh"
trap 'stop_own_xvfb; rm -rf "$work"' EXIT
# The queue of unsent scores of this run only: the player's own is neither read nor sent.
export XDG_DATA_HOME="$work/data"
mkdir -p "$work/Source"
ln -s "$run_dir/Source/Graphics" "$work/Source/Graphics"
ln -s "$run_dir/Source/Sounds" "$work/Source/Sounds"
cd "$work" || exit 1
start_own_xvfb 1280x1024

# The client area on the screen.
left=50
top=50
right=$((50 + 1024 - 1))
bottom=$((50 + 768 - 1))
# Where the pointer is after trying to move it to (1250, 1000), well outside the window.
pointer_after_warp() {
  xdotool mousemove 1250 1000
  local X Y
  eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
  echo "$X $Y"
}
inside_window() {
  local x y
  read -r x y <<<"$(pointer_after_warp)"
  [ "$x" -ge "$left" ] && [ "$x" -le "$right" ] && [ "$y" -ge "$top" ] && [ "$y" -le "$bottom" ]
}
at_warp_target() { [ "$(pointer_after_warp)" = "1250 1000" ]; }
# The game runs its frames (start-up is over, so it takes the window's events as they come): the
# dark blue of the night sky shows at the top of the window.
drawing() {
  import -window "$wid" shot.png 2>/dev/null || return 1
  local r b
  read -r r b <<<"$(convert shot.png -crop 1x1+100+1 -depth 8 \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*b+0.5)]' info:)"
  [ "$b" -ge 30 ] && [ "$b" -ge $((r + 15)) ]
}
# Polls the condition for at most a minute.
wait_until() {
  for _ in $(seq 600); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for: $*"
    sleep 0.1
  done
  fail "timed out waiting for: $*"
}

"$exe" -windowed >stdout.txt 2>stderr.txt &
pid=$!
wait_for_game_window

wait_until drawing
# The window gets the keyboard focus for good (without a window manager the focus would follow
# the pointer out of the window, and a window without it holds no pointer). The right button
# pressed inside the window: once the game has seen the press, the pointer cannot leave it.
xdotool windowfocus --sync "$wid"
xdotool mousemove 400 300
xdotool mousedown 3
wait_until inside_window
echo "right button held: the pointer stays at $(pointer_after_warp)"
# Released: the pointer goes where it is sent again.
xdotool mousemove 400 300
xdotool mouseup 3
wait_until at_warp_target

close_game_and_check_exit
echo "PASS"
