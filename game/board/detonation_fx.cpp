/*
 * Turns a detonation into short-lived sprite pulses, shards and a camera kick. Play picks sizes,
 * shard counts and timings by the detonation's kind and hands each sprite to AddPulse, which takes
 * a renderer from a pool, makes it invisible and queues it in _live. Update then works through the
 * queue each frame: it counts down the delay, grows and fades the sprite, and disables the
 * renderer when its life is over. Pulses outlast the call that made them, so those of several
 * detonations can overlap.
 */
#include "game/board/detonation_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/shards.h"

namespace Ombrel::Game {

using Core::Coord;
using Core::DetonationKind;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// A sprite's drawn width and height, never zero; a missing sprite counts as one unit.
Vector2 DrawnSize(const Engine::Shared<Engine::Sprite>& sprite) {
    const Vector2 size = sprite ? sprite->LocalBounds().Size() : Vector2{1, 1};
    return {std::max(size.x, 0.0001f), std::max(size.y, 0.0001f)};
}

// A line burst is a row when every cell it cleared lies in the anchor's row.
bool IsRowBurst(const Core::Detonation& detonation) {
    // One cleared cell in another row makes it a column. With nothing cleared, or only the anchor,
    // it counts as a row.
    return std::all_of(detonation.Cleared.begin(), detonation.Cleared.end(),
                       [&](Coord c) { return c.Y == detonation.Anchor.Y; });
}

}  // namespace

float DetonationFx::RandomAngle() {
    return GetWorld().GetRandom().Range(0.0f, 360.0f);
}

void DetonationFx::Play(const Core::Detonation& detonation, const BoardView& board, Engine::Colour colour) {
    const float cs = board.CellSize();
    const Vector3 c = board.CellToLocal(detonation.Anchor);
    const int t = std::max(detonation.Tier, 1);
    Game::Shards* shards = Owner().GetComponent<Game::Shards>();
    auto shatter = [&](Vector3 at, int count, float speed, float lifeScale, float sizeScale) {
        if (shards) shards->Throw(at, colour, count, speed, lifeScale, sizeScale);
    };

    switch (detonation.Kind) {
        case DetonationKind::LineBurst: {
            // The beam runs the whole row or column, centred on the board's middle line.
            const bool row = IsRowBurst(detonation);
            Vector3 at = c;
            float span;
            if (row) {
                // An 8-wide board has no middle cell: Width() / 2 is cell 4, and half a cell back
                // is the line between 3 and 4. A 7-wide board uses cell 3 as it stands.
                at.x = board.CellToLocal({board.Width() / 2, detonation.Anchor.Y}).x -
                       (board.Width() % 2 == 0 ? cs / 2 : 0);
                span = static_cast<float>(board.Width());
            } else {
                at.y = board.CellToLocal({detonation.Anchor.X, board.Height() / 2}).y +
                       (board.Height() % 2 == 0 ? cs / 2 : 0);
                span = static_cast<float>(board.Height());
            }
            // The length is the x size in both cases, and a column turns it by 90 degrees. On 8
            // cells the beam is 8.8 cells long, a little past both edges.
            AddPulse(Beam, at, {cs * span * 1.1f, cs * 1.6f}, row ? 0.0f : 90.0f, colour, 0, Seconds);
            AddPulse(Flash, c, {2.2f * cs, 2.2f * cs}, 0, colour, 0, Seconds);
            shatter(c, 14, 3.2f, 1.2f, 1.1f);
            break;
        }
        case DetonationKind::Explosion:
            AddPulse(Flash, c, {3.6f * cs, 3.6f * cs}, RandomAngle(), colour, 0, Seconds);
            shatter(c, 18, 3.6f, 1.3f, 1.2f);
            break;
        case DetonationKind::ResonantCollapse: {
            // The cleared cells flash one after another, then the anchor's great flash.
            float k = 0;
            for (Coord cell : detonation.Cleared) {
                AddPulse(Flash, board.CellToLocal(cell), {1.5f * cs, 1.5f * cs}, RandomAngle(), colour,
                         0.03f * k, 0.8f * Seconds);
                k += 1;
            }
            // No delay here, so this flash opens together with the first cell's while later cells
            // are still waiting.
            AddPulse(Flash, c, {4.2f * cs, 4.2f * cs}, 0, colour, 0, 1.2f * Seconds);
            shatter(c, 24, 4, 1.5f, 1.3f);
            break;
        }
        case DetonationKind::Recipe: {
            // 3.6 cells at tier 1, growing to 5.4 at tier 4 and no further.
            const float size = (3 + 0.6f * static_cast<float>(std::min(t, 4))) * cs;
            AddPulse(Flash, c, {size, size}, RandomAngle(), colour, 0, 1.2f * Seconds);
            for (Coord cell : detonation.Cleared) shatter(board.CellToLocal(cell), 3, 3, 1.2f, 1);
            break;
        }
    }
    // Tier 1 kicks at 0.45 and tier 3 at 0.85; from tier 4 on the clamp holds it at 1.
    if (Shake) Shake->Kick(Engine::Clamp01(0.25f + 0.2f * static_cast<float>(t)));
    ++_played;
}

void DetonationFx::AddPulse(const Engine::Shared<Engine::Sprite>& sprite, Vector3 at, Vector2 size,
                            float angle, Engine::Colour colour, float delay, float life) {
    if (!sprite) return;
    if (!_pool)
        _pool = std::make_unique<SpritePool>(Owner().CreateChild("Detonations"), "Detonation", SortingOrder);
    Engine::SpriteRenderer& renderer = _pool->Take(sprite);
    // Zero alpha here and zero scale below keep a delayed pulse unseen until Update first draws
    // it.
    renderer.SetColour(colour.WithAlpha(0));
    Engine::Transform& transform = renderer.GetTransform();
    transform.SetLocalPosition(at);
    transform.SetLocalRotation(angle);
    transform.SetLocalScale({0, 0});
    _live.push_back({&renderer, at, size, angle, delay, 0, std::max(life, 0.05f)});
}

void DetonationFx::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    // Walked backwards so that an erase shifts only entries already handled.
    for (std::size_t i = _live.size(); i-- > 0;) {
        Pulse& pulse = _live[i];
        if (pulse.Delay > 0) {
            // The frame that uses up the delay draws nothing, and its leftover time is not added
            // to Age.
            pulse.Delay -= dt;
            continue;
        }
        const float g = (pulse.Age + dt) / pulse.Life;
        if (g >= 1) {
            pulse.Renderer->SetEnabled(false);
            _live.erase(_live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Full size at 40 % of its life, fading all the while.
        const float k = 1 - Engine::Clamp01(2.5f * g);
        // At g = 0.2, k is 0.5 and the pulse stands at 0.875 of its size, with alpha still at
        // 0.96.
        const float grow = 1 - k * k * k;
        const Vector2 drawn = DrawnSize(pulse.Renderer->Sprite());
        pulse.Renderer->GetTransform().SetLocalScale(
            {pulse.Size.x * grow / drawn.x, pulse.Size.y * grow / drawn.y});
        pulse.Renderer->SetColour(pulse.Renderer->Colour().WithAlpha(1 - g * g));
        pulse.Age += dt;
    }
}

}  // namespace Ombrel::Game
