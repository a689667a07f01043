/*
 * Keeps a row-major grid of pointers to stone views and moves those views about. Build sizes the
 * grid and Sync fills it, drawing views from a spare stack through Take and returning them through
 * Recycle, so a view belongs either to a slot or to the stack. SetBound turns a weave into one
 * mark per cell and then pushes marks and charges to the views. The Play routines are coroutines
 * that write local positions each frame and finish by setting the exact end position. They hold
 * raw view pointers between frames, so the grid must not be rebuilt while one runs.
 */
#include "game/board/board_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/special_effects.h"
#include "engine/math/animation_math.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/board/detonation_fx.h"
#include "game/board/hint_glimmer.h"
#include "game/board/shards.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"

namespace Ombrel::Game {

namespace {

using Core::Coord;
using Engine::Vector3;
using Mood = StoneView::Mood;

// Measured in the board plane; a difference in depth doesn't lengthen a slide.
float Distance(Vector3 a, Vector3 b) {
    return (b - a).XY().Length();
}

// Both stones of a move back at the board's order once they rest.
void Settle(StoneView* a, StoneView* b) {
    if (a) a->SetSortingOrder(0);
    if (b) b->SetSortingOrder(0);
}

// One stone of the board leaving or arriving, set off after its delay.
struct Staggered {
    StoneView* View;
    Vector3 Start;
    Vector3 End;
    float Delay;
};

}  // namespace

void BoardView::Awake() {
    // The sprites and shader are copied here once, so assigning those fields after Awake doesn't
    // reach _art.
    _art = std::make_shared<StoneViewArt>(StoneViewArt{ChargeAura, ChargeRing, StoneFaceShader, nullptr});
}

template <class T>
T* BoardView::Sibling(Engine::Ref<T>& kept) const {
    // An absent component leaves the reference empty, so it is looked up again on every call and
    // found if it is added later.
    if (!kept) kept = Owner().GetComponent<T>();
    return kept.Get();
}

WeaveThreads* BoardView::Threads() const {
    return Sibling(_weave);
}
ThreatMarks* BoardView::Threats() const {
    return Sibling(_threats);
}
HintGlimmer* BoardView::Glimmer() const {
    return Sibling(_glimmer);
}
Game::Shards* BoardView::Shards() const {
    return Sibling(_shards);
}
DetonationFx* BoardView::Fx() const {
    return Sibling(_fx);
}

float BoardView::Delta() const {
    return static_cast<float>(GetWorld().GetTime().DeltaTime());
}

Vector3 BoardView::CellToLocal(Coord cell) const {
    // On an 8 × 8 board cell (0, 0) lands at (-3.5, 3.5). Y is negated because rows count downward
    // while local y grows upward.
    return {CellSize() * (static_cast<float>(cell.X) + 0.5f - static_cast<float>(_width) / 2),
            -CellSize() * (static_cast<float>(cell.Y) + 0.5f - static_cast<float>(_height) / 2), 0};
}

Coord BoardView::WorldToCell(Vector3 world) const {
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    // Undoes CellToLocal. Floor matters left of and above the board: at width 8, x = -4.2 gives
    // -0.2 and so column -1, where truncation would give column 0.
    const float x = std::floor(local.x / CellSize() + static_cast<float>(_width) / 2);
    const float y = std::floor(static_cast<float>(_height) / 2 - local.y / CellSize());
    // Far-off points saturate rather than overflow; a point that is no number lies off the board.
    auto toInt = [](float v) {
        // std::clamp lets NaN through and casting it to an integer is undefined, hence the test
        // first. The limit of 1e9 fits in 32 bits.
        return std::isnan(v) ? std::int32_t{-1} : static_cast<std::int32_t>(std::clamp(v, -1e9f, 1e9f));
    };
    return {toInt(x), toInt(y)};
}

bool BoardView::InBounds(Coord cell) const {
    return cell.X >= 0 && cell.X < _width && cell.Y >= 0 && cell.Y < _height;
}

StoneView* BoardView::At(Coord cell) const {
    return InBounds(cell) && !_stones.empty() ? _stones[Index(cell)] : nullptr;
}

Engine::Colour BoardView::AccentAt(Coord cell) const {
    const StoneView* view = At(cell);
    return view ? AccentOf(Catalog.get(), view->Type()) : Engine::Colour::White();
}

Mood BoardView::MarkOf(Coord cell) const {
    // Answers Idle as well while the marks don't match the grid in size.
    return InBounds(cell) && _marks.size() == _stones.size() ? _marks[Index(cell)] : Mood::Idle;
}

void BoardView::ApplyBreath(StoneView& view, Coord cell) const {
    // Each cell breathes on its own phase and period, from a hash of its address.
    const std::uint32_t h =
        (static_cast<std::uint32_t>(cell.X) * 73856093u) ^ (static_cast<std::uint32_t>(cell.Y) * 19349663u);
    // The low 16 bits give a phase from 0 to 1 and the next 8 a spread from -1 to 1. With a period
    // of 2.6 and a variance of 0.35 the cells range from 1.69 to 3.51 s. The 0.05 floor keeps the
    // period positive even when the variance is tuned to 1 or more.
    const float phase = static_cast<float>(h & 0xFFFFu) / 65535.0f;
    const float spread = 2.0f * static_cast<float>((h >> 16) & 0xFFu) / 255.0f - 1;
    const float period = std::max(BreathPeriod * (1 + BreathVariance * spread), 0.05f);
    view.SetBreath(phase, period, BreathLow, BreathHigh, BreathScale);
    view.SetBaseScale(StoneScale);
}

// Reuses the view recycled last, or creates one when the stack is empty. The caller still has to
// give it a stone, a cell and a position, as Sync does.
StoneView& BoardView::Take() {
    StoneView* view;
    if (_pool.empty()) {
        view = &StoneView::Create(*_stoneRoot, 0, _art);
    } else {
        view = _pool.back();
        _pool.pop_back();
    }
    view->Owner().SetActive(true);
    view->ResetVisuals();
    view->SetSortingOrder(0);
    return *view;
}

// Accepts null so that callers can pass an empty slot. It doesn't clear the slot: the caller must
// do so, or the same view would stand in the grid and in the stack, and a later Take could hand it
// to a second cell.
void BoardView::Recycle(StoneView* view) {
    if (!view) return;
    view->ResetVisuals();
    view->Owner().SetActive(false);
    _pool.push_back(view);
}

// Changes only the slot and the view's cell. Its position, and the slot it came from, are left to
// the caller.
void BoardView::Place(Coord cell, StoneView& view) {
    StoneView*& slot = Slot(cell);
    if (slot && slot != &view) Recycle(slot);
    slot = &view;
    view.SetCell(cell);
}

void BoardView::Build(const Core::Board& board) {
    if (!_stoneRoot) _stoneRoot = &Owner().CreateChild("Stones");
    // The old views must go back before the assign below overwrites the only pointers the grid has
    // to them.
    for (StoneView*& view : _stones) {
        Recycle(view);
        view = nullptr;
    }
    // Set before Sync, which loops over these sizes and indexes slots by the width.
    _width = board.Width();
    _height = board.Height();
    const std::size_t cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    _stones.assign(cells, nullptr);
    _marks.assign(cells, Mood::Idle);
    Sync(board);
    if (Game::Shards* shards = Shards()) shards->SetCellSize(CellSize());
}

void BoardView::Sync(const Core::Board& board) {
    // Walks the grid's size, not the board's: cells beyond a smaller board count as empty and give
    // up their views. A view already in a slot is kept and given the new stone.
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Coord cell(x, y);
            StoneView*& slot = Slot(cell);
            const bool onBoard = x < board.Width() && y < board.Height();
            if (onBoard && board[cell].HasStone()) {
                if (!slot) slot = &Take();
                slot->SetStone(Catalog.get(), board[cell].Type, board[cell].Tier);
                slot->SetCell(cell);
                slot->GetTransform().SetLocalPosition(CellToLocal(cell));
                ApplyBreath(*slot, cell);
                // Only the view's mood is reset; _marks keeps what the last SetBound wrote.
                slot->SetMood(Mood::Idle);
            } else if (slot) {
                Recycle(slot);
                slot = nullptr;
            }
        }
    }
}

void BoardView::Vanish(Coord cell) {
    if (!InBounds(cell) || _stones.empty()) return;
    Recycle(Slot(cell));
    Slot(cell) = nullptr;
}

void BoardView::SetMood(Coord cell, Mood mood) {
    if (StoneView* view = At(cell)) view->SetMood(mood);
}

void BoardView::SetDragOffset(Coord cell, Engine::Vector2 offset, int liftedOrder) {
    StoneView* view = At(cell);
    if (!view) return;
    // The offset is taken from the cell's home, not from where the view stands, so repeated calls
    // don't add up.
    view->GetTransform().SetLocalPosition(CellToLocal(cell) + Vector3(offset));
    view->SetSortingOrder(offset.SqrLength() < 1e-10f ? 0 : liftedOrder);
}

// Works in three passes: marks from the weave itself, then doomed cells around them, then the
// views. The first pass must cover the whole grid before the second starts, because doom only
// replaces Idle and would otherwise mark cells that are bound or charged.
void BoardView::SetBound(const Core::WeaveState* weave, const Core::Board* board) {
    if (_marks.size() != _stones.size()) _marks.assign(_stones.size(), Mood::Idle);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Coord cell(x, y);
            Mood mark = Mood::Idle;
            if (weave) {
                const bool charged = std::any_of(
                    weave->Fusions.begin(), weave->Fusions.end(),
                    [&](const Core::ChargedFusion& f) { return f.Anchor == cell || f.Partner == cell; });
                // Charged is tested first, so a cell that is both bound and part of a fusion shows
                // as charged.
                if (charged) {
                    mark = Mood::Charged;
                } else if (weave->IsBound(cell)) {
                    mark = Mood::Bound;
                }
            }
            _marks[Index(cell)] = mark;
        }
    }

    if (weave && board) {
        auto onBoard = [&](Coord c) {
            return c.X >= 0 && c.Y >= 0 && c.X < board->Width() && c.Y < board->Height();
        };
        // What the bound specials and charged fusions will clear; bound and charged cells stay as they are,
        // and so does an afflicted stone, which a blast passes over.
        auto doom = [&] {
            for (Coord c : _area) {
                if (!InBounds(c) || _marks[Index(c)] != Mood::Idle || (*board)[c].IsStateful()) continue;
                _marks[Index(c)] = Mood::Doomed;
            }
        };
        for (const Core::BoundPattern& bound : weave->Bound) {
            for (Coord c : bound.Pattern.Cells()) {
                if (!onBoard(c)) continue;
                const Core::Cell& stone = (*board)[c];
                if (!stone.IsSpecial() || stone.Tier <= 1) continue;
                // The scratch list is shared by both loops and emptied for each source, so doom
                // sees one area at a time.
                _area.clear();
                Core::SpecialEffects::CollectTierArea(*board, c, stone.Tier, stone.Type, stone.Axis, _area);
                doom();
            }
        }
        for (const Core::ChargedFusion& fusion : weave->Fusions) {
            _area.clear();
            Core::SpecialEffects::CollectRecipeArea(*board, fusion.Anchor, fusion.Recipe, _area);
            doom();
        }
    }

    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Coord cell(x, y);
            StoneView* view = _stones[Index(cell)];
            if (!view) continue;
            view->SetMood(_marks[Index(cell)]);
            // Views without a bound special get 0, which takes back a charge left from an earlier
            // weave.
            int tier = 0;
            if (weave && board && weave->IsBound(cell) && x < board->Width() && y < board->Height() &&
                (*board)[cell].IsSpecial()) {
                tier = (*board)[cell].Tier;
            }
            view->SetCharge(tier);
        }
    }
}

float BoardView::SlideDuration(float distance, float launchSpeed, float baseDuration) const {
    const float base = baseDuration < 0 ? SwapDuration : baseDuration;
    const float d = CellSize() <= 0 ? 1 : Engine::Clamp01(distance / CellSize());
    // With a base of 0.19, 0.6 of a cell to go and a launch speed of 2, this gives 0.19 × 0.6 /
    // 1.4, about 0.081 s. Distances over a cell count as one cell, and a negative speed counts as
    // none.
    return std::max(MinSwapDuration, base * d / (1 + 0.2f * std::max(launchSpeed, 0.0f)));
}

// The moves are taken by value so that they live in the coroutine's frame across its waits. A
// duration of zero or less skips the loop and puts the views straight at their ends.
Engine::Routine BoardView::Slide(std::vector<Move> moves, float duration) {
    for (float t = 0; t < duration;) {
        t += Delta();
        const float e = Engine::EaseOutBack(Engine::Clamp01(t / duration));
        for (const Move& m : moves) {
            if (m.View) m.View->GetTransform().SetLocalPosition(Engine::Lerp(m.From, m.To, e));
        }
        co_await Engine::NextFrame();
    }
    for (const Move& m : moves) {
        if (m.View) m.View->GetTransform().SetLocalPosition(m.To);
    }
}

BoardView::MovePair BoardView::PairOf(Coord a, Coord b) const {
    MovePair pair{At(a), At(b), CellToLocal(a), CellToLocal(b), {}, {}};
    // Starts are read from where the views stand now, so a slide carries on from the offset a drag
    // left.
    pair.StartA = pair.A ? pair.A->GetTransform().LocalPosition() : pair.HomeA;
    pair.StartB = pair.B ? pair.B->GetTransform().LocalPosition() : pair.HomeB;
    return pair;
}

Engine::Routine BoardView::PlayCommitSwap(Coord a, Coord b, float launchSpeed) {
    const auto [viewA, viewB, homeA, homeB, startA, startB] = PairOf(a, b);
    if (InBounds(a) && InBounds(b) && !_stones.empty()) {
        // The slots change hands before the first wait, so At and the views' own cells already
        // give the new arrangement while the stones are still sliding. PairOf has to run before
        // this, since it looks the views up by their old cells.
        Slot(a) = viewB;
        Slot(b) = viewA;
        if (viewA) viewA->SetCell(b);
        if (viewB) viewB->SetCell(a);
    }
    // Stone a's remaining distance sets the time for both, so they come to rest together.
    const float duration = SlideDuration(Distance(startA, homeB), launchSpeed, SwapDuration);
    std::vector<Move> moves;
    moves.push_back({viewA, startA, homeB});
    moves.push_back({viewB, startB, homeA});
    co_await Slide(std::move(moves), duration);
    // Done after the slide so that a stone lifted by the drag stays on top until it rests.
    Settle(viewA, viewB);
}

Engine::Routine BoardView::PlayReturn(Coord from, Coord to, bool shake, float launchSpeed) {
    // The grid is left alone here: each view slides back to its own cell.
    const auto [viewA, viewB, homeA, homeB, startA, startB] = PairOf(from, to);
    const float base = shake ? RefusalReturnDuration : SwapDuration;
    const float duration = SlideDuration(Distance(startA, homeA), launchSpeed, base);
    std::vector<Move> moves;
    moves.push_back({viewA, startA, homeA});
    moves.push_back({viewB, startB, homeB});
    co_await Slide(std::move(moves), duration);

    if (shake && viewA) {
        // A wobble along the refused move, dying away to rest.
        Engine::Vector2 axis = (homeB - homeA).XY();
        const float length = axis.Length();
        // When both cells are the same there is no direction to normalise, and the zero axis makes
        // the wobble stand still.
        axis = length < 1e-5f ? Engine::Vector2{} : axis / length;
        const float amplitude = ShakeAmplitude * CellSize();
        for (float t = 0; t < ShakeDuration;) {
            t += Delta();
            const float k = Engine::Clamp01(t / ShakeDuration);
            // The swing fades linearly while the sine runs on seconds. At t = 0.05 of 0.2 s and 13
            // Hz, the sine is 0.65 of a turn in, about -0.81, and the fade is 0.75, so the stone
            // sits about 0.067 of a cell away from the refused side.
            const float swing = (1 - k) * amplitude * std::sin(Engine::Tau * ShakeFrequency * t);
            viewA->GetTransform().SetLocalPosition(homeA + Vector3(axis * swing));
            // The stone is already home at this point, so leaving here avoids waiting one more
            // frame.
            if (t >= ShakeDuration) break;
            co_await Engine::NextFrame();
        }
        viewA->GetTransform().SetLocalPosition(homeA);
    }
    Settle(viewA, viewB);
}

Engine::Routine BoardView::PlayLeave() {
    if (_stones.empty()) co_return;
    std::vector<Staggered> stones;
    const Vector3 drop(0, -CellSize() * static_cast<float>(_height + 2), 0);
    // Every stone ends out of sight: on a tall screen the view reaches further below the board than
    // the drop, and the top row would wait there in plain view until the next board is built.
    std::optional<float> outOfSight;
    if (const Engine::Camera* camera = Engine::Camera::Main(GetWorld())) {
        // The middle of the screen's bottom edge, brought into board space and lowered by one
        // cell.
        const Vector3 bottom = camera->ViewportToWorldPoint({0.5f, 0, 0});
        outOfSight = GetTransform().InverseTransformPoint(bottom).y - CellSize();
    }
    for (StoneView* view : _stones) {
        if (!view) continue;
        const Vector3 start = view->GetTransform().LocalPosition();
        // The bottom row goes first, each row .05 s after the one below, lagging rightward.
        const float delay = static_cast<float>(view->Cell().X) * 0.012f +
                            static_cast<float>(_height - 1 - view->Cell().Y) * 0.05f;
        Vector3 end = start + drop;
        // Down is negative, so the smaller y is the farther end.
        if (outOfSight) end.y = std::min(end.y, *outOfSight);
        stones.push_back({view, start, end, delay});
    }
    // Must outlast the latest stone. On an 8 × 8 board that one starts at 0.434 s and lands at
    // 1.134 s, within the total of 1.2 s.
    const float total = LeaveDuration + static_cast<float>(_height) * 0.05f + 0.1f;
    for (float t = 0; t < total;) {
        t += Delta();
        for (const Staggered& s : stones) {
            // Before its delay has passed a stone's share clamps to 0 and it waits at its start.
            // Squaring the share makes the drop gather speed.
            const float f = LeaveDuration > 0 ? Engine::Clamp01((t - s.Delay) / LeaveDuration) : 1;
            s.View->GetTransform().SetLocalPosition(Engine::Lerp(s.Start, s.End, std::min(f * f, 1.0f)));
        }
        co_await Engine::NextFrame();
    }
    // The stones stay in the grid at their end positions; nothing is recycled here.
    for (const Staggered& s : stones) s.View->GetTransform().SetLocalPosition(s.End);
}

void BoardView::HoldAbove() {
    // Twice the lift PlayArrive starts from: 18 cells against 9 on a board of 8 rows. It is added
    // to each cell's home, so calling this again doesn't raise the stones further.
    const Vector3 lift(0, CellSize() * 2 * static_cast<float>(_height + 1), 0);
    for (StoneView* view : _stones) {
        if (view) view->GetTransform().SetLocalPosition(CellToLocal(view->Cell()) + lift);
    }
}

Engine::Routine BoardView::PlayArrive() {
    if (_stones.empty()) co_return;
    std::vector<Staggered> stones;
    // One row more than the board's height lifts even the bottom row clear: with 8 rows its centre
    // goes from -3.5 to 5.5, above the board's top edge at 4.
    const Vector3 lift(0, CellSize() * static_cast<float>(_height + 1), 0);
    for (StoneView* view : _stones) {
        if (!view) continue;
        const Vector3 home = CellToLocal(view->Cell());
        // Column by column from the left, the bottom row first within a column.
        const float delay = static_cast<float>(view->Cell().X) * 0.05f +
                            static_cast<float>(_height - 1 - view->Cell().Y) * 0.02f;
        stones.push_back({view, home + lift, home, delay});
        // All stones move to their starting height before the first wait, including those whose
        // delay has yet to pass.
        view->GetTransform().SetLocalPosition(home + lift);
    }
    // Leaves 0.17 s to spare after the top stone of the last column lands: on an 8 × 8 board it
    // sets off at 0.49 s and lands at 1.09 s of 1.26 s.
    const float total =
        ArriveDuration + static_cast<float>(_width) * 0.05f + static_cast<float>(_height) * 0.02f + 0.1f;
    for (float t = 0; t < total;) {
        t += Delta();
        for (const Staggered& s : stones) {
            // A duration of zero skips the division and puts the stones home on the first pass.
            const float f = ArriveDuration > 0 ? Engine::Clamp01((t - s.Delay) / ArriveDuration) : 1;
            const float e = Engine::EaseInOutBulge(f);
            s.View->GetTransform().SetLocalPosition(Engine::Lerp(s.Start, s.End, e));
        }
        co_await Engine::NextFrame();
    }
    for (const Staggered& s : stones) s.View->GetTransform().SetLocalPosition(s.End);
}

}  // namespace Ombrel::Game
