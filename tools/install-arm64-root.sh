#!/usr/bin/env bash
# Unpacks Debian's arm64 builds of the libraries the game links (SDL2, SDL2_ttf, SDL2_mixer, libav*,
# libvorbisfile, Mesa's EGL/GLES with its software drivers, and libc) into a folder of their own, for the
# game's aarch64 cross build and its runs under qemu. Default folder /opt/ombrel-arm64, or $OMBREL_ARM64_ROOT.
#
# Not installed as :arm64 packages beside the machine's own: a multiarch library must be the same version
# for both architectures, so on a machine whose amd64 packages trail the archive that install upgrades
# libc6, libssl3 and fifty others under everything else running here. The folder touches no installed
# package. Idempotent: nothing is fetched when the folder already holds the same packages and versions.
set -euo pipefail

root="${OMBREL_ARM64_ROOT:-/opt/ombrel-arm64}"
packages=(
  libc6 libstdc++6
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  # SDL2_mixer's FluidSynth wants a JACK: name JACK 1, which installs beside the amd64 one.
  libjack-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libstb-dev
  # the engine streams the music through libvorbisfile
  libvorbis-dev libogg-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
if ! apt-cache show libc6:arm64 >/dev/null 2>&1; then
  $sudo apt-get update -qq
fi

# One run at a time: builds in other work trees may call this at once.
$sudo mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9

# Resolved as if nothing were installed, so the folder holds every library down to libc; arch-independent
# packages (X11 protocol headers, data) come too, since the folder is searched instead of /usr.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
: >"$work/status"
apt-get install -s --no-install-recommends -o Dir::State::status="$work/status" "${packages[@]/%/:arm64}" |
  awk '/^Inst / && /\[(arm64|all)\]\)/ { v = $3; sub(/^\(/, "", v); print $2 "=" v }' |
  # The cross compiler links with its own C library: the folder's would shadow it.
  grep -vE '^(libc6-dev|libcrypt-dev|linux-libc-dev):arm64=' | sort >"$work/list"
[ -s "$work/list" ] || { echo "no arm64 packages resolved" >&2; exit 1; }
if cmp -s "$work/list" "$root/packages.txt"; then
  exit 0
fi

echo "Unpacking $(wc -l <"$work/list") arm64 packages into $root"
mkdir -p "$work/debs"
(cd "$work/debs" && xargs -a "$work/list" apt-get download -qq -o APT::Sandbox::User=root)
new="$root.new"
$sudo rm -rf "$new"
$sudo mkdir -p "$new"
for deb in "$work"/debs/*.deb; do
  $sudo dpkg-deb -x "$deb" "$new"
done
# Links that point to an absolute path would leave the folder for the host's files: point them inside.
find "$new" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  $sudo ln -sfnr "$new$(readlink "$link")" "$link"
done
$sudo cp "$work/list" "$new/packages.txt"
$sudo rm -rf "$root"
$sudo mv "$new" "$root"
