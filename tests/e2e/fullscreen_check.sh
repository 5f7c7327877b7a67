#!/usr/bin/env bash
# The real executable in full screen on a display that is not 1024x768: under an Xvfb of its own
# with one screen of the given size, the menu covers the screen scaled to fit with its 4:3 aspect
# kept, centred between black bars, and a click where the scaled "New game" button shows opens the
# shop. Closing the window ends the program with exit code 0 and an empty ErrorLog.txt.
# Arguments: the executable, the run folder, the folder for the screenshots, the screen size
# (e.g. 1920x1080). Needs Xvfb, xdotool and ImageMagick.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
run_dir=$2
shots=$3
size=$4
work=$(mktemp -d)
fail() {
  echo "FAIL ($size): $*"
  [ -f "$work/shot.png" ] && cp "$work/shot.png" "$shots/fullscreen-$size-failed.png"
  [ -f ErrorLog.txt ] && cat ErrorLog.txt
  exit 1
}
source "$here/game_process.sh"
trap 'stop_own_xvfb; rm -rf "$work"' EXIT
# The queue of unsent scores of this run only: the player's own is neither read nor sent.
export XDG_DATA_HOME="$work/data"
mkdir -p "$work/Source" "$shots"
ln -s "$run_dir/Source/Graphics" "$work/Source/Graphics"
ln -s "$run_dir/Source/Sounds" "$work/Source/Sounds"
cd "$work" || exit 1

screen_w=${size%x*}
screen_h=${size#*x}
start_own_xvfb "$size"

# Where the picture should be: as large as fits, aspect 4:3, centred.
if [ $((screen_w * 768)) -ge $((screen_h * 1024)) ]; then
  pic_h=$screen_h
  pic_w=$(((screen_h * 1024 + 384) / 768))
else
  pic_w=$screen_w
  pic_h=$(((screen_w * 768 + 512) / 1024))
fi
pic_x=$(((screen_w - pic_w) / 2))
pic_y=$(((screen_h - pic_h) / 2))
echo "screen ${size}: picture ${pic_w}x${pic_h} at ($pic_x, $pic_y)"

# The screen pixel that shows the centre of game pixel (x, y).
sx() { echo $((pic_x + (2 * $1 + 1) * pic_w / 2048)); }
sy() { echo $((pic_y + (2 * $1 + 1) * pic_h / 1536)); }

shoot() { import -window root "$work/shot.png" 2>/dev/null; }
# The colour of the screen pixel showing game pixel (x, y) in the last shot, as "r g b".
game_pixel() {
  convert shot.png -crop "1x1+$(sx "$1")+$(sy "$2")" -depth 8 \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}
# The brightest channel value (0-255) in a rectangle of screen pixels of the last shot.
screen_max() {
  convert shot.png -crop "${1}x${2}+${3}+${4}" +repage -depth 8 -format '%[fx:int(255*maxima)]' \
    info:
}
# Polls screenshots until the named condition holds, for at most a minute.
wait_until() {
  for _ in $(seq 240); do
    shoot
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for: $*"
    sleep 0.25
  done
  fail "timed out waiting for: $*"
}

# The menu's buttons rise into place; the menu takes clicks once they are there. The top edge of
# "New game" (at game y 568 when in place) turns from its dark outline to orange at game row 576,
# so that row is orange only when the button stands exactly in place.
menu_ready() {
  local x r g b
  for x in 440 580; do
    read -r r g b <<<"$(game_pixel "$x" 576)"
    [ "$r" -ge 180 ] && [ "$g" -ge 120 ] || return 1
  done
}
# The drawn pointer's white inside lies 3-8 game pixels right of and 9-14 below its position;
# nothing else on the menu's buttons is that white.
pointer_at() {
  local x0 y0 x1 y1
  x0=$(sx $(($1 + 3)))
  y0=$(sy $(($2 + 9)))
  x1=$(sx $(($1 + 8)))
  y1=$(sy $(($2 + 14)))
  [ "$(convert shot.png -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+${x0}+${y0}" +repage \
    -fx 'min(r,min(g,b))' -depth 8 -format '%[fx:int(255*maxima)]' info:)" -ge 245 ]
}
# The shop's light grey weapon plates, where the menu shows sky, the title and the town.
shop_shown() {
  local point r g b
  for point in "544 144" "304 221" "304 300" "560 300"; do
    read -r r g b <<<"$(game_pixel "${point% *}" "${point#* }")"
    [ "$r" -ge 180 ] && [ "$g" -ge 180 ] && [ "$b" -ge 180 ] || return 1
  done
}

"$exe" >stdout.txt 2>stderr.txt &
pid=$!
wait_for_game_window
covers_screen() { xdotool getwindowgeometry "$wid" | grep -q "Geometry: ${size}$"; }
wait_until covers_screen
xdotool getwindowgeometry "$wid"

wait_until menu_ready
cp shot.png "$shots/fullscreen-$size-menu.png"

# The bars are black (one pixel of rounding left to each side of every edge) ...
bars=()
if [ "$pic_x" -gt 1 ]; then
  bars+=("$((pic_x - 1)) $screen_h 0 0" "$((pic_x - 1)) $screen_h $((pic_x + pic_w + 1)) 0")
fi
if [ "$pic_y" -gt 1 ]; then
  bars+=("$screen_w $((pic_y - 1)) 0 0" "$screen_w $((pic_y - 1)) 0 $((pic_y + pic_h + 1))")
fi
[ "${#bars[@]}" -gt 0 ] || fail "the screen leaves no room for bars"
for bar in "${bars[@]}"; do
  # shellcheck disable=SC2086 # width, height, x, y
  [ "$(screen_max $bar)" -eq 0 ] || fail "the bar $bar (w h x y) is not black"
done
# ... and the picture reaches them on every side: the sky shows at its left, right and top edges.
for point in "1 100" "1022 100" "100 1" "900 1"; do
  read -r r g b <<<"$(game_pixel "${point% *}" "${point#* }")"
  [ $((r + g + b)) -ge 40 ] || fail "no sky at game pixel ($point): $r $g $b"
done

# Click "New game": point at the button and wait until the game has drawn the pointer there,
# press, and move on the button until a frame has drawn the pointer at the new place (so the
# press has been seen), then release.
xdotool mousemove "$(sx 440)" "$(sy 596)"
wait_until pointer_at 440 596
xdotool mousedown 1
xdotool mousemove "$(sx 480)" "$(sy 596)"
wait_until pointer_at 480 596
xdotool mouseup 1
wait_until shop_shown
cp shot.png "$shots/fullscreen-$size-shop.png"

close_game_and_check_exit
echo "PASS"
