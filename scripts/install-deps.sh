#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the game need.
# Quick when everything is already there: apt-get runs only for what is missing.
set -euo pipefail

packages=(
  # build tools (present on the usual image, named so a bare machine works too)
  cmake g++ make pkg-config clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the game
  libsdl2-dev libdevil-dev libopenal-dev libopenal1 libvorbis-dev libogg-dev
  libcurl4-openssl-dev libgl-dev libgl1-mesa-dri
  # the asset generator
  libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  # the high-score service
  libsqlite3-dev sqlite3 libpq-dev postgresql postgresql-contrib libcpp-httplib-dev
  # tests and tools
  libpng-dev zlib1g-dev
  xvfb xauth xdotool x11-utils imagemagick curl wrk procps desktop-file-utils
  # the form checks
  python3 clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
