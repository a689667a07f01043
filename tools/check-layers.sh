#!/usr/bin/env bash
# Fails when a layer includes a layer above it: core/ anything of engine/ or game/, engine/ anything of
# game/, and inside the game its floors, top to bottom: scenes, flow, hud, screens, then board and storage
# side by side. Every target's include path is the project root, so the compiler would not notice.
# Usage: check-layers.sh [ROOT]   (ROOT defaults to the repository this script is in)
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

# A layer and the folders it must not reach, one pair a line.
rules=(
    "core engine|game"
    "engine game"
    "game/flow game/scenes"
    "game/hud game/scenes|game/flow"
    "game/screens game/scenes|game/flow|game/hud"
    "game/board game/scenes|game/flow|game/hud|game/screens"
    "game/storage game/scenes|game/flow|game/hud|game/screens"
)

status=0
for rule in "${rules[@]}"; do
    read -r layer above <<<"$rule"
    [ -d "$layer" ] || continue
    while IFS= read -r hit; do
        echo "$hit"
        status=1
    done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.inl' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($above)/" "$layer")
done
if [ "$status" -ne 0 ]; then
    echo "check-layers: a lower layer includes a higher one (core < engine < game;" \
        "game/board, game/storage < screens < hud < flow < scenes)" >&2
fi
exit "$status"
