#pragma once
// Draws every affliction the boss put on the board over its cell: a ring clock for the kinds that
// count down (threat, arcane threat, infection), a rot mark for corruption, a hollowed stone for
// weaken, a frost crystal for a frozen cell and a spinning, breathing tear for a void, each with a
// chip that shows how many stones answer it. Afflictions still on their way (thrown by the boss)
// are not drawn until they arrive; a released mark leaves a fading ghost and bursts shards. Lives
// on the board object beside the board view; it reads the rules' records and never changes them.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/coord.h"
#include "core/resolution_result.h"
#include "core/weave_state.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "game/board/stone_catalog.h"
#include "game/board/threat_charge.h"

namespace Ombrel::Game {

class BoardView;
class Shards;
class StoneView;

class ThreatMarks : public Engine::Component {
  public:
    // A ring clock's art: Empty is drawn, Full's texture is the shader's "_FullTex".
    struct Ring {
        Engine::Shared<Engine::Sprite> Empty;
        Engine::Shared<Engine::Sprite> Full;
    };

    // Sizes are in cells; a sprite is scaled so that its height becomes the stated size.
    Ring Physical;  // Threat, and any kind without a look of its own
    Ring Arcane;
    Ring Infection;
    std::shared_ptr<Engine::Shader> RingShader;
    float RingSize = 1.3f;
    float BandRadius = 0.36f;  // of the ring's height: where charging sparks land
    float EdgeSoftness = 0.02f;
    Engine::Ref<ThreatCharge> Charge;          // no sparks when unset
    Engine::Shared<Engine::Sprite> LevelChip;  // no chip when unset (the digit still shows)
    float ChipSize = 0.55f;
    Engine::Vector2 ChipOffset{0.3f, 0.3f};
    // Font size of the digit per cell of board: with world text's tenth of a unit per font size,
    // 1.9 gives digits 0.19 cells to the em, small enough to sit inside the chip.
    float DigitSize = 1.9f;
    Engine::Colour DigitColour{0.98f, 0.8f, 0.32f, 1};
    float GlowFrom = 0.66f;
    float GlowPeak = 0.7f;
    float GlowPeriod = 0.9f;
    Engine::Shared<Engine::Sprite> Frost;
    float FrostSize = 1.3f;
    Engine::Shared<Engine::Sprite> Void;
    float VoidSize = 1.3f;
    int VoidPrice = 3;
    float VoidSpin = 28;  // degrees per second
    float VoidBreath = 0.3f;
    float VoidBreathPeriod = 2.2f;
    Engine::Shared<Engine::Sprite> Corruption;
    Engine::Shared<Engine::Sprite> CorruptionBound;  // falls back to Corruption
    float CorruptionSize = 1.22f;
    float StoneShade = 0.8f;
    float HollowShade = 0.6f;
    Engine::Colour BoundTint{1, 0.93f, 0.72f, 1};
    float ImpactSeconds = 0.16f;
    int ShardCount = 10;
    float ShardSpeed = 2.6f;
    float Linger = 0.62f;

    // Sorting orders of a mark's parts.
    static constexpr int RingOrder = 25;
    static constexpr int ChipOrder = 26;
    static constexpr int DigitOrder = 27;
    // Digits share their order with the shards; the tie-break keeps a digit above a shard flying
    // past, whichever was made first.
    static constexpr int DigitTieBreak = 1;

    // Draws the marks of board at board tick tick; weave may be null (nothing bound). Null board:
    // only ghosts still fading are drawn.
    void Sync(const Core::Board* board, int tick, const Core::WeaveState* weave);
    // The mark standing at the cell becomes a fading ghost and bursts shards.
    void Release(Core::Coord at, bool detonated);
    // The affliction at the cell is on its way: nothing is drawn there until it arrives.
    void Expect(Core::Coord at);
    // An expected affliction has landed: its mark punches in.
    void Arrive(Core::Coord at);
    // Every standing mark punches together.
    void Pulse();
    // Pending cells and landing punches ride along with the step's falling stones.
    void OnFell(const Core::ResolutionStep& step);
    // Forgets everything and hides every mark.
    void Clear();

    // Inspection.
    int Count() const { return _count; }
    int Pending() const { return static_cast<int>(_pending.size()); }
    Engine::Vector3 PositionOf(int index) const;
    Engine::Shared<Engine::Sprite> SpriteShowing(int index) const;
    std::string DigitShowing(int index) const;
    float ProgressShowing(int index) const;
    int LiveShards() const;

    // Names a cell's spark stream in ThreatCharge.
    static int ChargeKey(Core::Coord cell) { return cell.X * 1024 + cell.Y; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Mark {
        Engine::GameObject* Root;
        Engine::GameObject* Pattern;
        Engine::SpriteRenderer* Renderer;
        Engine::SpriteRenderer* Chip;
        Engine::WorldText* Digit;
        std::shared_ptr<Engine::Material> Default;
        Engine::MaterialPropertyBlock Block;
        Engine::Colour Colour = Engine::Colour::White();
        float Progress = 1;
    };
    struct Standing {
        Engine::Shared<Engine::Sprite> Sprite;
        Engine::Colour Colour = Engine::Colour::White();
    };
    struct Ghost {
        Engine::Shared<Engine::Sprite> Sprite;
        float Age = 0;
    };

    const BoardView* Board();
    Game::Shards* ShardsSibling();
    float Now() const;
    Mark& Take(int index);
    Mark Build();
    void Draw(Mark& mark, Core::Coord cell, const Core::Cell& contents, int tick, bool bound);
    void Remember(const Mark& mark, Core::Coord cell);
    int Haunt(int live);
    void DrawRing(Mark& mark, Core::Coord cell, const Core::Cell& contents, int tick, bool bound);
    void DrawRot(Mark& mark, Core::Coord cell, bool bound);
    void DrawHollow(Mark& mark, Core::Coord cell);
    void DrawFrost(Mark& mark, Core::Coord cell, const Core::Affliction& affliction, int tick);
    void DrawVoid(Mark& mark, Core::Coord cell, const Core::Cell& contents);
    // Places the mark's root on the stone view (shading it) or at the cell; returns the view.
    StoneView* Follow(Mark& mark, Core::Coord cell, float shade);
    void Plain(Mark& mark);
    void ShowChip(Mark& mark, float punch, int stones);
    void HideChip(Mark& mark);
    void ScaleTo(Engine::GameObject& object, const Engine::Shared<Engine::Sprite>& sprite, float size);
    float PunchOf(Core::Coord cell);
    const Ring& RingFor(Core::AfflictionKind kind) const;
    std::shared_ptr<Engine::Material> MaterialFor(Core::AfflictionKind kind, const Ring& ring);
    static float ProgressOf(const Core::Affliction& affliction, int tick);

    Engine::Ref<BoardView> _board;
    Engine::Ref<Game::Shards> _shards;
    Engine::GameObject* _root = nullptr;
    std::vector<Mark> _pool;
    std::map<Core::AfflictionKind, std::shared_ptr<Engine::Material>> _materials;
    std::map<Core::Coord, Ghost> _ghosts;
    std::map<Core::Coord, Standing> _standing;
    std::set<Core::Coord> _pending;
    std::map<Core::Coord, float> _landedAt;
    // Refilled every frame, so kept as flat lists that hold on to their room: a set would allocate a node
    // per marked cell each frame. A board has at most a few dozen cells.
    std::vector<StoneView*> _shaded;
    std::vector<StoneView*> _shadedNow;
    std::vector<Core::Coord> _seen;
    std::vector<Core::Coord> _gone;
    std::vector<Core::Coord> _spent;
    std::vector<Core::Coord> _keys;
    std::vector<std::pair<Core::Coord, float>> _moved;
    int _count = 0;
};

}  // namespace Ombrel::Game
