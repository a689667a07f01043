/*
 * Redraws the marks from the board's records on each Sync, using a pool of reusable mark objects.
 * Sync walks the cells, gives each drawn affliction the next pooled mark, and remembers its sprite
 * and colour by cell; Haunt then drops the cells no longer marked and draws the fading ghosts in
 * the marks that follow. Release turns a remembered mark into a ghost, so it has to run before a
 * Sync that no longer finds the affliction. Expect, Arrive, Pulse and OnFell only change the
 * per-cell state that the next Sync reads. Ghosts age by one frame's delta per Sync, which
 * therefore belongs once in each frame.
 */
#include "game/board/threat_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/shards.h"
#include "game/board/stone_view.h"

namespace Ombrel::Game {

using Core::AfflictionKind;
using Core::Coord;
using Engine::Colour;
using Engine::Vector3;

namespace {

const Engine::Colour FrostColour{0.72f, 0.9f, 1, 1};

struct RingIds {
    int Progress = Engine::Shader::PropertyToId("_Progress");
    int Glow = Engine::Shader::PropertyToId("_Glow");
    int Soft = Engine::Shader::PropertyToId("_Soft");
    int FullTex = Engine::Shader::PropertyToId("_FullTex");
};
// The property ids are looked up once, on the first call, and shared by all marks.
const RingIds& Ids() {
    static const RingIds ids;
    return ids;
}

// Twice the sprite's vertical extent, never zero.
float HeightOf(const Engine::Shared<Engine::Sprite>& sprite) {
    return std::max(sprite->LocalBounds().extents.y * 2, 0.0001f);
}

}  // namespace

void ThreatMarks::Awake() {
    _board = Owner().GetComponent<BoardView>();
    _shards = Owner().GetComponent<Game::Shards>();
    _root = &Owner().CreateChild("Threat Marks");
}

void ThreatMarks::OnDestroy() {
    _materials.clear();
}

// Looks the sibling up again while it is unset, so a board view added after Awake is still found.
// The drawing methods read _board directly and rely on Sync having called this first.
const BoardView* ThreatMarks::Board() {
    if (!_board) _board = Owner().GetComponent<BoardView>();
    return _board.Get();
}

Game::Shards* ThreatMarks::ShardsSibling() {
    if (!_shards) _shards = Owner().GetComponent<Game::Shards>();
    return _shards.Get();
}

float ThreatMarks::Now() const {
    return static_cast<float>(GetWorld().GetTime().TimeSinceStart());
}

ThreatMarks::Mark ThreatMarks::Build() {
    Mark mark;
    mark.Root = &_root->CreateChild("Threat");
    mark.Pattern = &mark.Root->CreateChild("Ring");
    mark.Renderer = &mark.Pattern->AddComponent<Engine::SpriteRenderer>();
    mark.Renderer->SetSortingOrder(RingOrder);
    // Read before any ring material is assigned, so a mark that has been a ring clock can go back
    // to the plain sprite material.
    mark.Default = mark.Renderer->SharedMaterial();
    Engine::GameObject& chip = mark.Root->CreateChild("Chip");
    mark.Chip = &chip.AddComponent<Engine::SpriteRenderer>();
    mark.Chip->SetSortingOrder(ChipOrder);
    Engine::GameObject& digit = mark.Root->CreateChild("Digit");
    mark.Digit = &digit.AddComponent<Engine::WorldText>();
    mark.Digit->SetAlignment(Engine::TextAlignment::Centre);
    mark.Digit->SetBold(true);
    mark.Digit->SetBoxSize({2, 1});
    mark.Digit->SetFontSize(DigitSize);
    mark.Digit->SetSortingOrder(DigitOrder);
    mark.Digit->SetSortingTieBreak(DigitTieBreak);
    return mark;
}

// Grows the pool up to index and switches that mark on. The mark still carries the look of its
// last use, so each drawing path has to set or reset what it shows. Growing the vector can move
// its elements, so a returned reference must not be kept across another call.
ThreatMarks::Mark& ThreatMarks::Take(int index) {
    while (static_cast<int>(_pool.size()) <= index) _pool.push_back(Build());
    Mark& mark = _pool[static_cast<std::size_t>(index)];
    mark.Root->SetActive(true);
    return mark;
}

void ThreatMarks::Sync(const Core::Board* board, int tick, const Core::WeaveState* weave) {
    _seen.clear();
    _shadedNow.clear();
    int index = 0;
    if (board && Board()) {
        for (Coord cell : board->AllCoords()) {
            const Core::Cell& contents = (*board)[cell];
            if (!(contents.HasStone() || contents.IsVoid()) || !contents.Affliction.Exists()) continue;
            // A pending cell is not added to _seen either, so Haunt also drops any record of an
            // earlier mark there.
            if (_pending.contains(cell)) continue;
            _seen.push_back(cell);
            // A live mark takes over its cell at once; without this an old ghost would be drawn on
            // top of it.
            _ghosts.erase(cell);
            Mark& mark = Take(index);
            Draw(mark, cell, contents, tick, weave && weave->IsBound(cell));
            Remember(mark, cell);
            ++index;
        }
    }
    // Has to follow the walk, because it compares the remembered cells with _seen and goes on
    // numbering marks where the walk stopped.
    index = Haunt(index);
    for (std::size_t i = static_cast<std::size_t>(index); i < _pool.size(); ++i)
        _pool[i].Root->SetActive(false);
    // A stone's shading is put back only when it stops being marked.
    if (Board()) {
        for (StoneView* view : _shaded) {
            if (std::find(_shadedNow.begin(), _shadedNow.end(), view) != _shadedNow.end()) continue;
            view->SetShade(1);
            view->SetRot(false);
            view->SetHollow(false);
        }
    }
    // This call's stones become the next call's baseline, and the swap keeps both buffers'
    // capacity.
    std::swap(_shaded, _shadedNow);
    _count = index;
}

// A disabled renderer is stored as a null sprite, so a hollowed stone leaves no visible ghost, yet
// its colour still tints the shards.
void ThreatMarks::Remember(const Mark& mark, Coord cell) {
    _standing[cell] = {mark.Renderer->Enabled() ? mark.Renderer->Sprite() : nullptr, mark.Colour};
}

void ThreatMarks::Draw(Mark& mark, Coord cell, const Core::Cell& contents, int tick, bool bound) {
    const BoardView& board = *_board;
    // The accent is the starting colour; frost and void replace it in their own methods. Remember
    // saves whichever is left for the shards.
    mark.Colour = AccentOf(board.Catalog.get(), contents.Affliction.AnsweredBy());
    switch (contents.Affliction.Kind) {
        case AfflictionKind::Corruption:
            DrawRot(mark, cell, bound);
            return;
        case AfflictionKind::Weaken:
            DrawHollow(mark, cell);
            return;
        case AfflictionKind::Frozen:
            DrawFrost(mark, cell, contents.Affliction, tick);
            return;
        case AfflictionKind::Void:
            DrawVoid(mark, cell, contents);
            return;
        default:
            DrawRing(mark, cell, contents, tick, bound);
            return;
    }
}

void ThreatMarks::DrawRing(Mark& mark, Coord cell, const Core::Cell& contents, int tick, bool bound) {
    const BoardView& board = *_board;
    const Core::Affliction& affliction = contents.Affliction;
    const Ring& ring = RingFor(affliction.Kind);
    mark.Renderer->SetSprite(ring.Empty);
    mark.Renderer->SetEnabled(ring.Empty != nullptr);
    std::shared_ptr<Engine::Material> material = MaterialFor(affliction.Kind, ring);
    // Without art or a shader there is no ring material, and the mark falls back to the default
    // one.
    mark.Renderer->SetSharedMaterial(material ? material : mark.Default);
    mark.Renderer->SetColour(bound ? BoundTint : Engine::Colour::White());

    const float progress = ProgressOf(affliction, tick);
    mark.Progress = progress;
    float glow = 0;
    if (progress >= GlowFrom) {
        const float pulse = 0.5f + 0.5f * std::sin(Now() * Engine::Tau / std::max(GlowPeriod, 0.05f));
        // The glow grows from 0 at GlowFrom to its peak at a full clock, and the pulse takes it
        // between 60 and 100 percent of that. At progress 0.83 with the defaults: 0.17 / 0.34 ×
        // 0.7 = 0.35, so it swings between 0.21 and 0.35.
        glow = (progress - GlowFrom) / std::max(1 - GlowFrom, 0.01f) * GlowPeak * (0.6f + 0.4f * pulse);
    }
    // Progress and glow go in a per-renderer block because marks of one kind share a material;
    // setting them on the material would give all those clocks the same reading.
    mark.Block.Clear();
    mark.Block.SetFloat(Ids().Progress, progress);
    mark.Block.SetFloat(Ids().Glow, glow);
    mark.Block.SetFloat(Ids().Soft, EdgeSoftness);
    mark.Renderer->SetPropertyBlock(mark.Block);

    // Moves the root first, since the spark stream below takes its centre from the root's
    // position.
    Follow(mark, cell, StoneShade);
    const float s = PunchOf(cell);
    mark.Pattern->GetTransform().SetLocalPosition({});
    mark.Pattern->GetTransform().SetLocalRotation(0);
    if (ring.Empty) ScaleTo(*mark.Pattern, ring.Empty, RingSize * s);
    // A full clock gets no new sparks.
    if (progress < 1 && Charge) {
        const float cs = board.CellSize();
        Charge->Charge(ChargeKey(cell), mark.Root->GetTransform().Position(), BandRadius * RingSize * cs, cs,
                       progress, mark.Colour);
    }
    ShowChip(mark, s, affliction.RequiredSize());
}

float ThreatMarks::PunchOf(Coord cell) {
    auto landed = _landedAt.find(cell);
    if (landed == _landedAt.end()) return 1;
    // Halfway through the punch u is 0.5 and the scale is 1 + 0.6 × 0.25 = 1.15. A finished punch
    // is erased, so later calls take the short way out.
    const float u = (Now() - landed->second) / std::max(ImpactSeconds, 0.01f);
    if (u >= 1) {
        _landedAt.erase(landed);
        return 1;
    }
    // A 1.6 × pop easing back to rest.
    return 1 + 0.6f * (1 - u) * (1 - u);
}

StoneView* ThreatMarks::Follow(Mark& mark, Coord cell, float shade) {
    const BoardView& board = *_board;
    StoneView* view = board.At(cell);
    if (view) {
        // Rides along with a moving stone.
        mark.Root->GetTransform().SetPosition(view->GetTransform().Position());
        view->SetShade(shade);
        // Listing the view is what lets Sync undo its shade, rot and hollow look once the stone is
        // no longer marked; the search keeps each view in the list once.
        if (std::find(_shadedNow.begin(), _shadedNow.end(), view) == _shadedNow.end())
            _shadedNow.push_back(view);
    } else {
        mark.Root->GetTransform().SetLocalPosition(board.CellToLocal(cell));
    }
    return view;
}

// Clears what a ring clock or a spinning void may have left on a reused mark: material, shader
// values, offset and rotation. Progress becomes 1, which is what ProgressShowing reports for marks
// without a clock.
void ThreatMarks::Plain(Mark& mark) {
    mark.Renderer->SetSharedMaterial(mark.Default);
    mark.Block.Clear();
    mark.Renderer->SetPropertyBlock(mark.Block);
    mark.Progress = 1;
    mark.Pattern->GetTransform().SetLocalPosition({});
    mark.Pattern->GetTransform().SetLocalRotation(0);
}

void ThreatMarks::ScaleTo(Engine::GameObject& object, const Engine::Shared<Engine::Sprite>& sprite,
                          float size) {
    // With a cell of 1, a size of 1.3 and a sprite 2.6 units high the scale is 0.5. Width follows
    // the same factor, so the art keeps its proportions.
    const float scale = _board->CellSize() * size / HeightOf(sprite);
    object.GetTransform().SetLocalScale({scale, scale});
}

void ThreatMarks::DrawRot(Mark& mark, Coord cell, bool bound) {
    Plain(mark);
    const Engine::Shared<Engine::Sprite>& sprite = bound && CorruptionBound ? CorruptionBound : Corruption;
    mark.Renderer->SetSprite(sprite);
    mark.Renderer->SetEnabled(sprite != nullptr);
    mark.Renderer->SetColour(Engine::Colour::White());
    HideChip(mark);
    // Shade 1 leaves the stone at full brightness, but Follow still lists it so that Sync can take
    // the rot off later.
    if (StoneView* view = Follow(mark, cell, 1)) view->SetRot(true);
    if (sprite) ScaleTo(*mark.Pattern, sprite, CorruptionSize);
}

// Draws no sprite of its own: the stone's shade and hollow look are the whole mark.
void ThreatMarks::DrawHollow(Mark& mark, Coord cell) {
    Plain(mark);
    mark.Renderer->SetSprite(nullptr);
    mark.Renderer->SetEnabled(false);
    HideChip(mark);
    if (StoneView* view = Follow(mark, cell, HollowShade)) view->SetHollow(true);
}

void ThreatMarks::DrawFrost(Mark& mark, Coord cell, const Core::Affliction& affliction, int /*tick*/) {
    Plain(mark);
    mark.Colour = FrostColour;
    mark.Renderer->SetSprite(Frost);
    mark.Renderer->SetEnabled(Frost != nullptr);
    mark.Renderer->SetColour(Engine::Colour::White());
    Follow(mark, cell, StoneShade);
    if (Frost) ScaleTo(*mark.Pattern, Frost, FrostSize);
    ShowChip(mark, 1, affliction.RequiredSize());
}

void ThreatMarks::DrawVoid(Mark& mark, Coord cell, const Core::Cell& contents) {
    Plain(mark);
    const BoardView& board = *_board;
    const StoneCatalog* catalog = board.Catalog.get();
    mark.Colour = AccentOf(catalog, contents.VoidMemory);
    const Engine::Colour a = mark.Colour;
    const float t = Now();
    // With VoidBreath at 0.3 the brightness swings between 0.85 and 1.15. The cell's coordinates
    // shift the phase so that neighbouring voids do not breathe in step.
    const float breath =
        1 - VoidBreath / 2 +
        VoidBreath *
            (0.5f + 0.5f * std::sin(static_cast<float>(cell.Y) * 0.8f + static_cast<float>(cell.X) * 1.9f +
                                    t * Engine::Tau / std::max(VoidBreathPeriod, 0.05f)));
    // The accent washed halfway to white, breathing in brightness.
    auto wash = [&](float channel) { return ((channel - 1) * 0.55f + 1) * breath; };
    mark.Renderer->SetSprite(Void);
    mark.Renderer->SetEnabled(Void != nullptr);
    mark.Renderer->SetColour({wash(a.r), wash(a.g), wash(a.b), 1});
    mark.Root->GetTransform().SetLocalPosition(board.CellToLocal(cell));
    if (Void) {
        ScaleTo(*mark.Pattern, Void, VoidSize);
        // Each column starts 40 degrees further round, so voids side by side do not turn as
        // copies.
        mark.Pattern->GetTransform().SetLocalRotation(static_cast<float>(cell.X) * 40 + t * VoidSpin);
    }
    if (Charge) Charge->Pull(ChargeKey(cell), mark.Root->GetTransform().Position(), board.CellSize(), a);
    ShowChip(mark, 1, VoidPrice);
}

// The punch scales only the chip's art; the digit keeps its size. Offset and font size both follow
// the cell size.
void ThreatMarks::ShowChip(Mark& mark, float punch, int stones) {
    const float cs = _board->CellSize();
    const Vector3 at(ChipOffset * cs);
    Engine::GameObject& chip = mark.Chip->Owner();
    chip.SetActive(LevelChip != nullptr);
    if (LevelChip) {
        mark.Chip->SetSprite(LevelChip);
        chip.GetTransform().SetLocalPosition(at);
        ScaleTo(chip, LevelChip, ChipSize * punch);
    }
    Engine::GameObject& digit = mark.Digit->Owner();
    digit.SetActive(true);
    digit.GetTransform().SetLocalPosition(at);
    mark.Digit->SetFontSize(DigitSize * cs);
    mark.Digit->SetColour(DigitColour);
    mark.Digit->SetText(std::to_string(stones));
}

void ThreatMarks::HideChip(Mark& mark) {
    mark.Chip->Owner().SetActive(false);
    mark.Digit->Owner().SetActive(false);
}

const ThreatMarks::Ring& ThreatMarks::RingFor(AfflictionKind kind) const {
    switch (kind) {
        case AfflictionKind::ArcaneThreat:
            return Arcane;
        case AfflictionKind::Infection:
            return Infection;
        default:
            return Physical;
    }
}

// Makes one material per kind on first use and then reuses it, so art or a shader changed after
// that does not reach a cached kind. A null result is not cached, and the next call tries again.
std::shared_ptr<Engine::Material> ThreatMarks::MaterialFor(AfflictionKind kind, const Ring& ring) {
    if (!ring.Empty || !RingShader) return nullptr;
    auto found = _materials.find(kind);
    if (found != _materials.end()) return found->second;
    auto material = std::make_shared<Engine::Material>(
        RingShader, "Threat Ring " + std::string(KindName(kind).empty() ? "Unknown" : KindName(kind)));
    if (ring.Full) material->Properties().SetTexture(Ids().FullTex, ring.Full->Texture());
    _materials.emplace(kind, material);
    return material;
}

float ThreatMarks::ProgressOf(const Core::Affliction& affliction, int tick) {
    // Subtracting in 64 bits keeps extreme ticks from overflowing. With start 10 and deadline 20,
    // tick 15 gives 0.5; an empty or reversed span counts as full, and a tick before the start
    // clamps to 0.
    const std::int64_t span = static_cast<std::int64_t>(affliction.DeadlineTick) - affliction.StartTick;
    if (span <= 0) return 1;
    const std::int64_t run = static_cast<std::int64_t>(tick) - affliction.StartTick;
    return Engine::Clamp01(static_cast<float>(static_cast<double>(run) / static_cast<double>(span)));
}

void ThreatMarks::Release(Coord at, bool detonated) {
    Standing standing;
    if (auto found = _standing.find(at); found != _standing.end()) {
        standing = found->second;
        _standing.erase(found);
    }
    // With nothing remembered at the cell the ghost has no sprite and the shards are white. A
    // second release restarts the ghost's age.
    _ghosts[at] = {standing.Sprite, 0};
    int count = ShardCount;
    float speed = ShardSpeed;
    float life = 1;
    if (detonated) {
        // With the defaults a detonation throws 20 shards at speed 4.68 instead of 10 at 2.6.
        count *= 2;
        speed *= 1.8f;
        life = 1.4f;
    }
    const BoardView* board = Board();
    if (Game::Shards* shards = ShardsSibling(); shards && board) {
        shards->Throw(board->CellToLocal(at), standing.Colour, count, speed, life, 1);
    }
}

int ThreatMarks::Haunt(int live) {
    _gone.clear();
    // Cells are collected first and erased afterwards, because erasing an entry inside a range
    // loop over its map would invalidate the loop's iterator. The ghosts below are handled the
    // same way.
    for (const auto& [cell, standing] : _standing) {
        if (std::find(_seen.begin(), _seen.end(), cell) == _seen.end()) _gone.push_back(cell);
    }
    for (Coord cell : _gone) {
        _standing.erase(cell);
        if (Charge) Charge->Forget(ChargeKey(cell));
    }
    const BoardView* board = Board();
    if (_ghosts.empty() || !board) return live;
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    const float linger = std::max(Linger, 0.01f);
    _spent.clear();
    for (auto& [cell, ghost] : _ghosts) {
        ghost.Age += dt;
        if (ghost.Age >= Linger) {
            _spent.push_back(cell);
            continue;
        }
        Mark& mark = Take(live++);
        Plain(mark);
        mark.Renderer->SetSprite(ghost.Sprite);
        mark.Renderer->SetEnabled(ghost.Sprite != nullptr);
        mark.Root->GetTransform().SetLocalPosition(board->CellToLocal(cell));
        HideChip(mark);
        const float k = ghost.Age / linger;
        if (ghost.Sprite)
            ScaleTo(*mark.Pattern, ghost.Sprite, RingSize * (1 - std::max((k - 0.66f) / 0.34f, 0.0f)));
        mark.Renderer->SetColour({1, 1, 1, 1 - k * k});
    }
    for (Coord cell : _spent) _ghosts.erase(cell);
    return live;
}

void ThreatMarks::Expect(Coord at) {
    _pending.insert(at);
}

void ThreatMarks::Arrive(Coord at) {
    // Only an expected cell punches in; an arrival nobody announced changes nothing.
    if (_pending.erase(at) == 0) return;
    _landedAt[at] = Now();
}

// One shared time stamp keeps the punches in step, and it restarts any punch still running.
void ThreatMarks::Pulse() {
    const float now = Now();
    for (const auto& [cell, standing] : _standing) _landedAt[cell] = now;
}

void ThreatMarks::OnFell(const Core::ResolutionStep& step) {
    if (step.Falls.empty()) return;
    // All sources leave before any destination is taken, so a chain of falls in one column moves
    // each pending cell once.
    _keys.clear();
    for (const Core::Fall& fall : step.Falls) {
        if (_pending.erase(fall.From) > 0) _keys.push_back(fall.To);
    }
    _pending.insert(_keys.begin(), _keys.end());
    // Landing times are lifted out before any is put back, for the same reason as above: with
    // falls A to B and B to C, a single pass could carry A's time on to C. The original time is
    // kept, so a punch goes on mid-fall instead of restarting.
    _moved.clear();
    for (const Core::Fall& fall : step.Falls) {
        auto landed = _landedAt.find(fall.From);
        if (landed == _landedAt.end()) continue;
        _moved.emplace_back(fall.To, landed->second);
        _landedAt.erase(landed);
    }
    for (auto [cell, at] : _moved) _landedAt[cell] = at;
}

void ThreatMarks::Clear() {
    if (Charge) {
        // Has to come before _standing is cleared, since the stream keys are made from its cells.
        for (const auto& [cell, standing] : _standing) Charge->Forget(ChargeKey(cell));
    }
    _ghosts.clear();
    _pending.clear();
    _landedAt.clear();
    _standing.clear();
    // With the maps empty this hides every pooled mark and, if there is a board view, restores the
    // shaded stones.
    Sync(nullptr, 0, nullptr);
}

// Valid indices cover the marks and ghosts of the last Sync, ghosts last. The pool may be longer,
// but the marks past _count are switched off and count as out of range.
Vector3 ThreatMarks::PositionOf(int index) const {
    if (index < 0 || index >= _count) return {};
    return _pool[static_cast<std::size_t>(index)].Root->GetTransform().Position();
}

Engine::Shared<Engine::Sprite> ThreatMarks::SpriteShowing(int index) const {
    if (index < 0 || index >= _count) return nullptr;
    const Mark& mark = _pool[static_cast<std::size_t>(index)];
    return mark.Renderer->Enabled() ? mark.Renderer->Sprite() : nullptr;
}

std::string ThreatMarks::DigitShowing(int index) const {
    if (index < 0 || index >= _count) return {};
    const Mark& mark = _pool[static_cast<std::size_t>(index)];
    return mark.Digit->Owner().ActiveSelf() ? mark.Digit->Text() : std::string();
}

float ThreatMarks::ProgressShowing(int index) const {
    if (index < 0 || index >= _count) return 0;
    return _pool[static_cast<std::size_t>(index)].Progress;
}

int ThreatMarks::LiveShards() const {
    // Reads the reference as it stands, without the lookup in ShardsSibling, which is not const;
    // the answer is 0 while no sibling has been found.
    const Game::Shards* shards = _shards.Get();
    return shards ? shards->Live() : 0;
}

}  // namespace Ombrel::Game
