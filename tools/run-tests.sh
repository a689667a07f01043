#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test suite: the host build, the
# sanitizer build, and the rules core cross-built for aarch64 and run under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

for preset in dev asan arm64; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
