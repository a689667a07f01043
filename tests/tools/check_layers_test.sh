#!/usr/bin/env bash
# The layer check on small made-up trees: an upward include in core/ or engine/ fails and names the file;
# downward includes, and game/ including anything, pass.
set -uo pipefail
checker="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$tree/core" "$tree/engine/render" "$tree/game/board"
printf '#include <vector>\n#include "core/board.h"\n' >"$tree/core/board.cpp"
printf '#include "core/board.h"\n#include "engine/math/geometry.h"\n' >"$tree/engine/render/batcher.cpp"
printf '#include "core/board.h"\n#include "engine/render/batcher.h"\n#include "game/board/stone_view.h"\n' \
    >"$tree/game/board/board_view.cpp"
bash "$checker" "$tree" >/dev/null || fail "a tree that includes only downward was refused"

printf '  #include "engine/runtime/log.h"\n' >>"$tree/core/board.cpp"
printf '#include "game/hud/pool_vessel.h"\n' >"$tree/engine/render/sneaky.h"
out="$(bash "$checker" "$tree" 2>&1)" && fail "upward includes passed"
grep -q 'core/board.cpp:3:' <<<"$out" || fail "core including engine not named: $out"
grep -q 'engine/render/sneaky.h:1:' <<<"$out" || fail "engine including game not named: $out"
grep -q 'batcher.cpp' <<<"$out" && fail "a downward include was reported: $out"

rm "$tree/engine/render/sneaky.h"
printf '#include "game/flow/game_director.h"\n' >"$tree/core/board.cpp"
out="$(bash "$checker" "$tree" 2>&1)" && fail "core including game passed"
grep -q 'core/board.cpp:1:' <<<"$out" || fail "core including game not named: $out"
echo "ok"
