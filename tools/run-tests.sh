#!/usr/bin/env bash
# Installs what is missing, checks the house style, then builds and runs every test suite: the host build, the
# sanitizer build, the rules core cross-built for aarch64 and run under qemu, the whole game cross-built and
# run under qemu against the host build's frames and echoes, and the file readers fuzzed for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# The house style first: a file out of style fails before anything is built.
echo "=== style"
bash tools/check-style.sh

# arm64-game compares with the dev build, so it comes after it.
for preset in dev asan arm64 arm64-game fuzz; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
