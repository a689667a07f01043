#!/usr/bin/env bash
# Installs from Debian's packages whatever this machine lacks to build, test and run Ombrel.
# Idempotent: packages already present are skipped, and apt installs nothing when none are missing.
# Then the arm64 libraries of the game's Arm build, in a folder of their own (install-arm64-root.sh):
# that step asks apt on every run what the folder should hold (updating its lists when they lack arm64)
# and downloads only when the answer changed.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # platform layer
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libstb-dev fonts-dejavu-core
  # the Ogg Vorbis music: the bake encodes it, the engine streams it through libvorbisfile
  libvorbis-dev libogg-dev
  # software GL for headless runs
  libegl-mesa0 libgl1-mesa-dri libgles-dev
  # a real window where there is no display (the windowed benchmarks and frame pacing)
  xvfb xauth
  # 64-bit Arm builds, run under qemu
  g++-aarch64-linux-gnu qemu-user-static
  # the house style check
  clang-format
  # fuzzing the file readers
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash "$(dirname "$0")/install-arm64-root.sh"
