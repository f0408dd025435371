#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when missing.
set -euo pipefail

# What building and playing the game needs; --play stops there.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libvorbis-dev libogg-dev libfreetype-dev fonts-dejavu-core
)
if [ "${1:-}" != "--play" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-apps imagemagick python3
    clang libclang-rt-14-dev clang-format
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
