#!/usr/bin/env bash
# The layer check on small made-up trees: an upward include in core/ or engine/, or up the game's floors,
# fails and names the file; downward includes pass.
set -uo pipefail
checker="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$tree/core" "$tree/engine/render" "$tree/game/board" "$tree/game/scenes" "$tree/game/hud" \
    "$tree/game/storage"
printf '#include <vector>\n#include "core/board.h"\n' >"$tree/core/board.cpp"
printf '#include "core/board.h"\n#include "engine/math/geometry.h"\n' >"$tree/engine/render/batcher.cpp"
printf '#include "core/board.h"\n#include "engine/render/batcher.h"\n#include "game/board/stone_view.h"\n' \
    >"$tree/game/board/board_view.cpp"
printf '#include "game/flow/game_director.h"\n#include "game/storage/career_store.h"\n' \
    >"$tree/game/scenes/board_scene.cpp"
printf '#include "game/board/board_view.h"\n#include "game/screens/skills_screen.h"\n' >"$tree/game/hud/hud.cpp"
bash "$checker" "$tree" >/dev/null || fail "a tree that includes only downward was refused"

# Up the game's floors: each case is a file and the include that reaches above it.
for row in "game/hud/hud.cpp game/flow/game_director.h" "game/board/board_view.cpp game/hud/callout.h" \
    "game/storage/career_store.cpp game/screens/skills_screen.h" "game/hud/hud.cpp game/scenes/board_scene.h"; do
    read -r file include <<<"$row"
    cp "$tree/$file" "$tree/$file.keep" 2>/dev/null || : >"$tree/$file.keep"
    printf '#include "%s"\n' "$include" >>"$tree/$file"
    out="$(bash "$checker" "$tree" 2>&1)" && fail "$file including $include passed"
    grep -q "$file:" <<<"$out" || fail "$file including $include not named: $out"
    mv "$tree/$file.keep" "$tree/$file"
    [ -s "$tree/$file" ] || rm "$tree/$file"
done
bash "$checker" "$tree" >/dev/null || fail "the tree was not restored between floor cases"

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
