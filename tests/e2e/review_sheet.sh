#!/usr/bin/env bash
# The review sheet: every screen the whole-game tests saved, as labelled thumbnails in one PNG, so
# that the art can be looked over after a change. Fails, naming them, when a screenshot is missing
# or older than the start of this test run (the stamp file), so that pictures left from an earlier
# run are never shown as today's. Arguments: the screenshot folder, the stamp file, the sheet.
set -euo pipefail
[ $# -eq 3 ] || {
  echo "usage: $0 <screenshot folder> <stamp file> <sheet.png>" >&2
  exit 2
}
shots=$1
stamp=$2
sheet=$3

# file and label, in the order a game shows them; the test that saves each is named in its group.
screens=(
  # e2e_whole_game
  menu.png "Menu"
  shop.png "Shop"
  round.png "Round, the flock on its perches"
  round-hit.png "Round, the first hit"
  round-in-flight.png "Round, after the alarm"
  # e2e_weapon_table
  weapon-0.png "Bow"
  weapon-1.png "Pistol"
  weapon-2.png "Rifle"
  weapon-3.png "Shotgun"
  weapon-4.png "Assault Rifle"
  weapon-5.png "\"Cat\"apult"
  weapon-6.png "Minigun"
  weapon-7.png "Rocket Launcher"
  weapon-8.png "Particle Gun"
  weapon-9.png "Nuke"
  # e2e_whole_game
  game-complete.png "Game complete"
  # e2e_sound_keys
  sound-level.png "Sound level (a sound key)"
  sound-level-paused.png "Sound level over the pause plate"
  # e2e_whole_game_online
  placement.png "Placement window"
  highscores-local.png "High scores: LOCAL"
  highscores-top100.png "High scores: TOP 100"
  highscores-monthly.png "High scores: MONTHLY"
  highscores-daily.png "High scores: DAILY"
)

# A sheet of an earlier run must not stand for this one if this one fails.
rm -f "$sheet"
[ -e "$stamp" ] || {
  echo "review sheet: no stamp file $stamp (the run's first test makes it)" >&2
  exit 1
}
problems=()
args=()
for ((i = 0; i < ${#screens[@]}; i += 2)); do
  file="$shots/${screens[i]}"
  if [ ! -s "$file" ]; then
    problems+=("missing: $file")
  elif [ ! "$file" -nt "$stamp" ]; then
    problems+=("older than this run: $file")
  fi
  # -label applies to the pictures that follow it; % would start an escape.
  args+=(-label "${screens[i + 1]//%/%%}" "$file")
done
if [ ${#problems[@]} -gt 0 ]; then
  echo "review sheet: ${#problems[@]} of $((${#screens[@]} / 2)) screenshots not made by this run:" >&2
  printf '  %s\n' "${problems[@]}" >&2
  exit 1
fi

# Thumbnails at a third of the 1024 x 768 screen, four to a row.
montage "${args[@]}" -tile 4x -geometry 341x256+10+10 -background '#28282e' -fill '#ebebf0' \
  -font DejaVu-Sans -pointsize 15 -title "Every screen of the whole-game tests" -depth 8 "$sheet"
[ -s "$sheet" ] || {
  echo "review sheet: montage wrote no $sheet" >&2
  exit 1
}
echo "review sheet: $sheet ($((${#screens[@]} / 2)) screens)"
