#!/usr/bin/env bash
# The installed game: `cmake --install` of this build into a fresh prefix, and the installed
# launcher started by an unprivileged player (nobody, when the check runs as root) under Xvfb.
# - The installed executable opens its window, running in the player's folder under
#   ~/.local/share/crow-of-tarnvik, whose Source/Graphics and Source/Sounds link to the prefix.
# - What the run writes (the error log, the service's database) lands under that folder only;
#   the settings are read from ~/.config/crow-of-tarnvik; no installed file changes, though the
#   player owns the prefix and could write there.
# - The service the launcher starts runs as the player and ends with the game, even when the game
#   dies; the launcher passes on the game's arguments and exit code.
# - After the prefix is removed, an install elsewhere relinks the player's folder and keeps the
#   high-score list; a folder of the player's in the way of a link is left alone.
# - The menu entry passes desktop-file-validate and names the launcher and an icon that the
#   hicolor theme holds at 16, 32, 48, 64, 128 and 256 pixels, each a PNG of its size.
# Arguments: cmake, the build folder. Needs DISPLAY (Xvfb), xdotool, desktop-file-validate and
# ImageMagick's identify.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cmake=$1
build=$2
# Straight under /tmp: the player must be able to reach its home and the prefix.
work=$(mktemp -d /tmp/crow-install-check-XXXXXX)
chmod 755 "$work"
launcher_pid="" game="" server=""
# A failed check must leave nothing running: the launcher, the game and the service it started.
stop_all() {
  local p
  [ -n "$launcher_pid" ] && for p in $(pgrep -P "$launcher_pid"); do kill -KILL "$p"; done
  for p in $game $server $launcher_pid; do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap stop_all EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*"
  [ -f "$data/game/ErrorLog.txt" ] && cat "$data/game/ErrorLog.txt"
  exit 1
}
source "$here/../e2e/game_process.sh"

if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  player=nobody:nogroup
else
  as_player=()
  player=$(id -u):$(id -g)
fi
home="$work/home"
data="$home/.local/share/crow-of-tarnvik"
settings="$home/.config/crow-of-tarnvik/settings"

# install <prefix>: installs this build there, owned by the player.
install_to() {
  "$cmake" --install "$build" --prefix "$1" >install.log 2>&1 ||
    { cat install.log; fail "install into $1"; }
  chown -R "$player" "$1"
}
# The type, mode, link target and checksum of everything under a folder.
snapshot() {
  (cd "$1" && find . -printf '%y %m %p %l\n' | sort && find . -type f -print0 | sort -z |
    xargs -0 sha256sum)
}
# run_launcher <prefix> [env assignments...] -- <arguments>: the player starts the installed
# launcher from a folder of its own, with a clean XDG environment; sets launcher_pid.
run_launcher() {
  local prefix=$1
  shift
  local assignments=()
  while [ "$1" != "--" ]; do
    assignments+=("$1")
    shift
  done
  shift
  (cd "$home/elsewhere" &&
    exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u CROW_HIGHSCORE_URL \
      HOME="$home" MESA_SHADER_CACHE_DISABLE=true "${assignments[@]}" \
      "${as_player[@]}" "$prefix/bin/crow-of-tarnvik" "$@") >stdout.txt 2>stderr.txt &
  launcher_pid=$!
}
# Waits for the launcher to end and checks its exit code.
expect_launcher_exit() {
  for _ in $(seq 300); do
    kill -0 "$launcher_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$launcher_pid" 2>/dev/null && fail "the launcher did not end"
  wait "$launcher_pid"
  local code=$?
  launcher_pid=""
  [ "$code" -eq "$1" ] || { cat stderr.txt; fail "the launcher ended with $code, expected $1"; }
}
# The launcher's process or child whose executable is the given one.
child_running() {
  local p
  for p in "$launcher_pid" $(pgrep -P "$launcher_pid"); do
    if [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$1" ]; then
      echo "$p"
      return 0
    fi
  done
  return 1
}

prefix="$work/prefix"
install_to "$prefix"
prefix=$(cd "$prefix" && pwd -P)
mkdir -p "$home/elsewhere" "$(dirname "$settings")"
# A settings file the game cannot use: it says so in its error log, which shows where it runs.
printf 'volume=loud\nmuted=0\n' >"$settings"
chown -R "$player" "$home"
settings_sum=$(sha256sum <"$settings")
installed=$(snapshot "$prefix")

# The menu entry, its launcher and its icon; the unit's program.
entry="$prefix/share/applications/crow-of-tarnvik.desktop"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$prefix/bin/crow-of-tarnvik" ] || fail "the menu entry runs '$exec_line'"
icon_name=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
    fail "no ${size}x${size} PNG icon at $icon"
done
unit_program=$(sed -n 's/^ExecStart=//p' "$prefix/lib/systemd/system/crow-highscore.service")
[ "$unit_program" = "$prefix/bin/crow-highscore-server" ] || fail "the unit runs '$unit_program'"

service_expected=1
if "$prefix/bin/crow-highscore-server" --probe >/dev/null 2>&1; then
  service_expected=0
  echo "NOTE: a service already answers on 127.0.0.1:8642, so the launcher starts none"
fi

# The first start: the window, the folder, the service.
run_launcher "$prefix" -- -windowed
for _ in $(seq 600); do
  game=$(child_running "$prefix/libexec/crow-of-tarnvik/crow-of-tarnvik") && break
  kill -0 "$launcher_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$game" ] || { cat stderr.txt; fail "the installed game did not start"; }
pid=$game
wait_for_game_window
[ "$(readlink "/proc/$game/cwd")" = "$data/game" ] ||
  fail "the game runs in $(readlink "/proc/$game/cwd")"
[ -d "$data/game/Source" ] && [ ! -L "$data/game/Source" ] ||
  fail "Source is not a folder of its own"
for sub in Graphics Sounds; do
  [ "$(readlink "$data/game/Source/$sub")" = "$prefix/share/crow-of-tarnvik/$sub" ] ||
    fail "Source/$sub does not link to the installed data"
done
if [ "$service_expected" -eq 1 ]; then
  "$prefix/bin/crow-highscore-server" --probe --probe-wait 30 >/dev/null 2>&1 ||
    fail "the launcher started no service"
  server=$(child_running "$prefix/bin/crow-highscore-server") ||
    fail "the service is not the launcher's"
  [ "$(stat -c %u "/proc/$server")" = "$(stat -c %u "$home")" ] ||
    fail "the service does not run as the player"
  [ -f "$data/highscores.sqlite" ] || fail "the service's database is not in the player's folder"
fi
geometry=$(xdotool getwindowgeometry "$wid")
echo "$geometry" | grep -q "Position: 50,50" || fail "-windowed did not reach the game: $geometry"
# The game reads its settings during start-up and logs that it ignores them, into the error log
# of the folder it runs in.
for _ in $(seq 600); do
  grep -q "Settings - Ignoring $settings" "$data/game/ErrorLog.txt" 2>/dev/null && break
  sleep 0.1
done
grep -q "Settings - Ignoring $settings" "$data/game/ErrorLog.txt" ||
  fail "the game's error log is not in the player's folder"
# The game dies: the launcher passes on how it ended and still stops the service.
kill -KILL "$game"
expect_launcher_exit 137
game=""
if [ -n "$server" ]; then
  kill -0 "$server" 2>/dev/null && fail "the service outlived the game"
  server=""
fi
[ "$(snapshot "$prefix")" = "$installed" ] || fail "the run changed the installed files"
[ "$(sha256sum <"$settings")" = "$settings_sum" ] || fail "the settings file changed"
[ -z "$(ls -A "$home/elsewhere")" ] || fail "the run wrote into the folder it was started from"
stray=$(cd "$home" && find . -mindepth 1 ! -path ./elsewhere ! -path ./.local \
  ! -path ./.local/share ! -path ./.local/share/crow-of-tarnvik \
  ! -path './.local/share/crow-of-tarnvik/*' \
  ! -path ./.config ! -path ./.config/crow-of-tarnvik ! -path ./.config/crow-of-tarnvik/settings)
[ -z "$stray" ] || fail "the run wrote outside the player's game folders: $stray"

# The first prefix removed and an install into another one: the next start relinks and keeps
# the high-score list. Without a display the game ends at once with exit code 1, which the
# launcher passes on.
rm -rf "$prefix"
prefix2="$work/prefix2"
install_to "$prefix2"
prefix2=$(cd "$prefix2" && pwd -P)
installed2=$(snapshot "$prefix2")
printf 'a player list' >"$data/game/Source/HighScores.bin"
chown "$player" "$data/game/Source/HighScores.bin"
scores_sum=$(sha256sum <"$data/game/Source/HighScores.bin")
run_launcher "$prefix2" DISPLAY= CROW_HIGHSCORE_URL=http://127.0.0.1:9 -- -windowed
expect_launcher_exit 1
grep -q "Couldn't create window" "$data/game/ErrorLog.txt" || fail "the second start ran no game"
for sub in Graphics Sounds; do
  [ "$(readlink "$data/game/Source/$sub")" = "$prefix2/share/crow-of-tarnvik/$sub" ] ||
    fail "Source/$sub was not relinked to the new prefix"
done
[ "$(sha256sum <"$data/game/Source/HighScores.bin")" = "$scores_sum" ] ||
  fail "the high-score list changed"
[ "$(snapshot "$prefix2")" = "$installed2" ] || fail "the second start changed installed files"

# A folder of the player's where a link belongs stops the start and stays as it was.
rm "$data/game/Source/Sounds"
mkdir "$data/game/Source/Sounds"
touch "$data/game/Source/Sounds/mine.ogg"
chown -R "$player" "$data/game/Source/Sounds"
run_launcher "$prefix2" DISPLAY= CROW_HIGHSCORE_URL=http://127.0.0.1:9 -- -windowed
expect_launcher_exit 1
grep -q "in the way" stderr.txt || fail "the launcher did not say what is in the way"
[ -f "$data/game/Source/Sounds/mine.ogg" ] && [ ! -L "$data/game/Source/Sounds" ] ||
  fail "the player's folder was replaced"
echo "PASS"
